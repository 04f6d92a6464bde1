/*
 * Advances a linear progress in Update, eases it in Sample and passes it to the subclass's Apply,
 * which writes position, scale, rotation or alpha. The Begin functions reuse the object's tween of
 * that kind, take the current value as `from` and call Restart, so a new call takes over from a
 * running one. `from` has to be read before the first Sample overwrites the value.
 */
#include "engine/ui/ui_tweener.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/field_ref.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_widget.h"

namespace engine {

namespace {

constexpr float kEndSlack = 1e-5f;

// Eases may leave 0..1, and the overshoot is kept: t 1.1 between 0 and 10 gives 11.
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

template <typename T>
T* GetOrAdd(GameObject* object) {
  if (T* existing = object->GetComponent<T>()) return existing;
  return object->AddComponent<T>();
}

}  // namespace

void UITweener::DestroyTween(UITweener* tween) { DestroyImmediate(tween); }

// Makes the next Update reload the delay. Progress is kept, so a tween enabled again resumes where
// it stood.
void UITweener::OnEnable() { m_started = false; }

// Changes direction without touching progress, so a reversal midway runs back from the current
// value.
void UITweener::Play(bool forwards) {
  m_direction = forwards ? 1.0f : -1.0f;
  SetEnabled(true);
}

// Earlier finish handlers are dropped, so callers add theirs after Begin. ignoreTimeScale is left
// as it was.
void UITweener::Restart(float seconds) {
  duration = seconds;
  delay = 0;
  style = Style::Once;
  method = "linear";
  onFinished.Clear();
  m_factor = 0;
  m_direction = 1;
  // Repeated from OnEnable so that a tween already running also restarts without relying on that
  // call.
  m_started = false;
  SetEnabled(true);
}

// m_factor stays linear and only Apply sees the eased value; otherwise Update would ease an
// already eased progress.
void UITweener::Sample(float factor) {
  m_factor = Clamp01(factor);
  float eased = method == "linear" ? m_factor : Evaluate(EaseByName(method), m_factor);
  Apply(eased);
}

void UITweener::Update() {
  const Time& time = GameTime();
  float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
  if (!m_started) {
    m_started = true;
    m_delayLeft = delay;
  }
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    if (m_delayLeft > 0) return;
    // With 0.01 s of delay left and a 0.016 s frame, 0.006 s goes to the tween.
    dt = -m_delayLeft;  // the part of the frame after the delay
    m_delayLeft = 0;
  }
  // Without a duration the step is big enough for a Once tween to finish in this update.
  float step = duration > 0 ? dt / duration : 1000.0f;
  float f = m_factor + m_direction * step;
  switch (style) {
    case Style::Once:
      // Frame times do not add up exactly: a hair short of the end counts as the end.
      if (m_direction > 0 ? f >= 1 - kEndSlack : f <= kEndSlack) {
        Sample(m_direction > 0 ? 1.0f : 0.0f);
        Finish();
        return;
      }
      break;
    case Style::Loop:
      // Wraps both ways: 1.3 becomes 0.3, and -0.2 when playing backwards becomes 0.8.
      f -= std::floor(f);
      break;
    case Style::PingPong:
      // Bounce off either end as often as the step crosses one.
      while (f > 1 || f < 0) {
        f = f > 1 ? 2 - f : -f;
        m_direction = -m_direction;
      }
      break;
  }
  Sample(f);
}

// Disabled before the event, so a handler that plays the tween again is not switched off
// afterwards.
void UITweener::Finish() {
  SetEnabled(false);
  onFinished.Raise();
}

// ---------------------------------------------------------------- position

Vec3 TweenPosition::value() const { return worldSpace ? transform().position() : transform().localPosition(); }

void TweenPosition::SetValue(Vec3 v) {
  if (worldSpace)
    transform().SetPosition(v);
  else
    transform().SetLocalPosition(v);
}

void TweenPosition::Apply(float t) { SetValue(LerpUnclamped(from, to, t)); }

TweenPosition* TweenPosition::Begin(GameObject* object, float duration, Vec3 position, bool worldSpace) {
  if (!object) return nullptr;
  auto* tween = GetOrAdd<TweenPosition>(object);
  // Must precede value(), which reads this flag to choose the space of `from`.
  tween->worldSpace = worldSpace;
  tween->from = tween->value();
  tween->to = position;
  tween->Restart(duration);
  // Applies the end value within this call instead of at the next Update; onFinished is not raised
  // on this path.
  if (duration <= 0) {
    tween->Sample(1);
    tween->SetEnabled(false);
  }
  return tween;
}

// ---------------------------------------------------------------- scale

void TweenScale::Apply(float t) { transform().SetLocalScale(LerpUnclamped(from, to, t)); }

TweenScale* TweenScale::Begin(GameObject* object, float duration, Vec3 scale) {
  if (!object) return nullptr;
  auto* tween = GetOrAdd<TweenScale>(object);
  tween->from = object->transform().localScale();
  tween->to = scale;
  tween->Restart(duration);
  if (duration <= 0) {
    tween->Sample(1);
    tween->SetEnabled(false);
  }
  return tween;
}

// ---------------------------------------------------------------- rotation

void TweenRotation::Apply(float t) { transform().SetLocalEulerAngles(LerpUnclamped(from, to, t)); }

TweenRotation* TweenRotation::Begin(GameObject* object, float duration, Vec3 eulerAngles) {
  if (!object) return nullptr;
  auto* tween = GetOrAdd<TweenRotation>(object);
  // Going from 350 to 10 degrees, the difference 340 wraps to -20, so `from` becomes -10 and the
  // turn is 20 degrees, not 340.
  Vec3 now = object->transform().localEulerAngles();
  // Start from the equivalent of the current angles nearest the target.
  now = {eulerAngles.x + WrapAngle(now.x - eulerAngles.x), eulerAngles.y + WrapAngle(now.y - eulerAngles.y),
         eulerAngles.z + WrapAngle(now.z - eulerAngles.z)};
  tween->from = now;
  tween->to = eulerAngles;
  tween->Restart(duration);
  if (duration <= 0) {
    tween->Sample(1);
    tween->SetEnabled(false);
  }
  return tween;
}

// ---------------------------------------------------------------- alpha

float TweenAlpha::GetAlpha(GameObject* object) {
  // Reads the widget's own alpha, not finalAlpha(), so panel fading is not baked into `from`.
  if (auto* w = object->GetComponent<UIWidget>()) return w->alpha();
  if (auto* p = object->GetComponent<UIPanel>()) return p->alpha;
  return engine::GetAlpha(object).value_or(1.0f);
}

// Keeps the same order of targets as GetAlpha, so a tween writes the value it started from.
void TweenAlpha::SetAlpha(GameObject* object, float alpha) {
  if (auto* w = object->GetComponent<UIWidget>()) {
    w->SetAlpha(alpha);
  } else if (auto* p = object->GetComponent<UIPanel>()) {
    p->alpha = alpha;
  } else {
    // The qualifier is needed: the plain name would find this member and recurse forever.
    engine::SetAlpha(object, alpha);
  }
}

// The target is looked up at each step, so a widget added midway takes over from the panel or
// renderer.
void TweenAlpha::Apply(float t) { SetAlpha(gameObject(), LerpUnclamped(from, to, t)); }

TweenAlpha* TweenAlpha::Begin(GameObject* object, float duration, float alpha) {
  if (!object) return nullptr;
  auto* tween = GetOrAdd<TweenAlpha>(object);
  tween->from = GetAlpha(object);
  tween->to = alpha;
  tween->Restart(duration);
  if (duration <= 0) {
    tween->Sample(1);
    tween->SetEnabled(false);
  }
  return tween;
}

}  // namespace engine
