/*
 * Keeps the list of tweens and, in each advance, takes a tween through delay, start, elapsed time
 * and whole passes before the eased value is written to its object. Ending a tween marks it dead;
 * the record leaves the list in Compact(), which waits until a running pass is over. Callbacks may
 * therefore start or stop tweens while the loop walks the list by index. Start() must come before
 * Apply(), since it fills the start and end values that Apply() blends.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/rotation.h"

namespace engine {

namespace {

// Returns a reference so that the caller can overwrite one component in place.
float& AxisOf(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : (axis == Axis::Y ? v.y : v.z); }

// Factors outside 0 to 1 extrapolate, so an ease that overshoots carries the object past its end.
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Float frame times summed over a pass may land a hair short of its duration.
bool PassDone(float elapsed, float duration) { return elapsed >= duration - 1e-5f * std::max(1.0f, duration); }

}  // namespace

TweenSystem& TweenSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<TweenSystem>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<TweenSystem>());
}

TweenSystem* TweenSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSubsystem<TweenSystem>() : nullptr;
}

Tween TweenSystem::Add(std::shared_ptr<TweenData> tween) {
  tween->createdFrame = Engine::Current().time.frameCount;
  // Taken before the move below, which leaves `tween` empty.
  std::weak_ptr<TweenData> handle = tween;
  m_tweens.push_back(std::move(tween));
  return Tween(handle);
}

void TweenSystem::AfterUpdate() {
  const Time& time = Engine::Current().time;
  Advance(time.deltaTime, time.unscaledDeltaTime, time.frameCount);
}

void TweenSystem::Advance(float scaledSeconds, float realSeconds, int64_t frame) {
  m_inPass = true;
  const size_t count = m_tweens.size();  // tweens started by callbacks wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    // Refers to the record and not to its slot in the list, so it survives a callback that makes
    // the list grow.
    TweenData& t = *m_tweens[i];
    if (t.dead) continue;
    if (t.bound && !t.target) {
      t.dead = true;
      continue;
    }
    if (t.createdFrame == frame) continue;
    float dt = t.realTime ? realSeconds : scaledSeconds;
    // With a time scale of 0, scaled tweens stand still here, their delays included.
    if (dt <= 0) continue;
    if (t.delayLeft > 0) {
      t.delayLeft -= dt;
      if (t.delayLeft > 0) continue;
      // The part of the step beyond the delay goes into the motion: with 0.05 s left and a step of
      // 0.08 s, the tween moves by 0.03 s.
      dt = -t.delayLeft;
      t.delayLeft = 0;
    }
    if (!t.started) {
      Start(t);
      if (t.dead) continue;
    }
    t.elapsed += dt;
    if (t.duration <= 0 || PassDone(t.elapsed, t.duration)) {
      // A long step can cover several passes: 1.2 s into passes of 0.5 s gives 2, with 0.2 s
      // carried over below. The minimum of 1 covers a time that PassDone accepts just short of the
      // duration, where the floor can still be 0.
      int passes = t.duration <= 0 ? 1 : std::max(1, static_cast<int>(std::floor(t.elapsed / t.duration + 1e-5f)));
      if (t.loops >= 0 && t.passesDone + passes >= t.loops) {
        Finish(m_tweens[i]);
        continue;
      }
      t.passesDone += passes;
      t.elapsed = t.duration > 0 ? std::max(0.0f, t.elapsed - passes * t.duration) : 0;
    }
    // Ping-pong passes with an odd index run backwards by giving the ease 1 - p, so the curve
    // itself is mirrored in time.
    bool forward = t.loopType == LoopType::Restart || t.passesDone % 2 == 0;
    float p = t.duration > 0 ? t.elapsed / t.duration : 1;
    Apply(t, Evaluate(t.ease, forward ? p : 1 - p));
  }
  m_inPass = false;
  Compact();
}

// Reads the start values and works out the end. The distance is measured in the unit of the kind
// (world units, degrees, alpha) and matters only for speed-based tweens.
void TweenSystem::Start(TweenData& t) {
  t.started = true;
  GameObject* go = t.target.Get();
  if (t.bound && !go) {
    t.dead = true;
    return;
  }
  float distance = 0;
  switch (t.kind) {
    case TweenKind::Move:
      t.from = go->transform().position();
      t.to = t.request;
      distance = Vec3::Distance(t.from, t.to);
      break;
    case TweenKind::MoveBy:
      t.from = go->transform().position();
      t.to = t.from + t.request;
      distance = t.request.Length();
      break;
    case TweenKind::MoveAxis:
    case TweenKind::MoveAxisBy: {
      Vec3 p = go->transform().position();
      t.from.x = AxisOf(p, t.axis);
      t.to.x = t.kind == TweenKind::MoveAxis ? t.request.x : t.from.x + t.request.x;
      distance = std::fabs(t.to.x - t.from.x);
      break;
    }
    case TweenKind::LocalMove:
      t.from = go->transform().localPosition();
      t.to = t.request;
      distance = Vec3::Distance(t.from, t.to);
      break;
    case TweenKind::RotateZ:
      // All three angles are read once; x and y are written back unchanged on every step while z
      // turns.
      t.keep = go->transform().eulerAngles();
      t.from.x = t.keep.z;
      t.to.x = ShortWayEndAngle(t.keep.z, t.request.x);
      distance = std::fabs(t.to.x - t.from.x);
      break;
    case TweenKind::Scale:
      t.from = go->transform().localScale();
      t.to = t.request;
      distance = Vec3::Distance(t.from, t.to);
      break;
    case TweenKind::Fade: {
      t.field = FieldRef::Find(go, "color");
      auto c = t.field.GetColor();
      if (!c) {
        Log::Warning("Fade on \"" + go->name() + "\": it has nothing with a colour");
        // Dead without passing through Finish(), so the completion callback does not run.
        t.dead = true;
        return;
      }
      t.from.x = c->a;
      t.to.x = t.request.x;
      distance = std::fabs(t.to.x - t.from.x);
      break;
    }
    case TweenKind::Value:
      distance = std::fabs(t.to.x - t.from.x);
      break;
  }
  // The duration held a speed until now: a distance of 6 at speed 3 gives 2 s. A speed or distance
  // of 0 gives duration 0, which counts as a completed pass at once.
  if (t.speedBased) t.duration = t.duration > 0 ? distance / t.duration : 0;
}

void TweenSystem::Apply(TweenData& t, float eased) {
  GameObject* go = t.target.Get();
  if (t.kind != TweenKind::Value && !go) return;
  switch (t.kind) {
    case TweenKind::Move:
    case TweenKind::MoveBy: go->transform().SetPosition(LerpUnclamped(t.from, t.to, eased)); break;
    case TweenKind::MoveAxis:
    case TweenKind::MoveAxisBy: {
      // Read anew on each step, so that movement along the other axes by other code is kept.
      Vec3 p = go->transform().position();
      AxisOf(p, t.axis) = t.from.x + (t.to.x - t.from.x) * eased;
      go->transform().SetPosition(p);
      break;
    }
    case TweenKind::LocalMove: go->transform().SetLocalPosition(LerpUnclamped(t.from, t.to, eased)); break;
    case TweenKind::RotateZ:
      go->transform().SetRotation(Quat::Euler(t.keep.x, t.keep.y, t.from.x + (t.to.x - t.from.x) * eased));
      break;
    case TweenKind::Scale: go->transform().SetLocalScale(LerpUnclamped(t.from, t.to, eased)); break;
    case TweenKind::Fade:
      // The current colour is fetched again to change alpha alone and leave red, green and blue as
      // they are now.
      if (auto c = t.field.GetColor()) {
        c->a = t.from.x + (t.to.x - t.from.x) * eased;
        t.field.SetColor(*c);
      }
      break;
    case TweenKind::Value:
      if (t.onValue) t.onValue(t.from.x + (t.to.x - t.from.x) * eased);
      break;
  }
}

void TweenSystem::Finish(const std::shared_ptr<TweenData>& tween) {
  std::shared_ptr<TweenData> keep = tween;  // the callback may start tweens and grow the list
  TweenData& t = *keep;
  // An even number of ping-pong passes ends where it began: with 2 loops, (2 - 1) % 2 is 1, so the
  // last step lands on the start value.
  bool forward = t.loopType == LoopType::Restart || (t.loops - 1) % 2 == 0;
  Apply(t, forward ? 1.0f : 0.0f);
  // Set before the callback, which then sees the tween as inactive and cannot finish it a second
  // time.
  t.dead = true;
  if (t.onComplete) {
    auto callback = std::move(t.onComplete);
    callback();
  }
}

void TweenSystem::Kill(TweenData& t, bool complete) {
  if (t.dead) return;
  if (!complete) {
    t.dead = true;
    if (!m_inPass) Compact();
    return;
  }
  // A tween still waiting has no end values yet; MoveBy, for one, needs the current position to
  // know where to jump.
  if (!t.started) Start(t);
  if (t.dead) return;  // its object is gone: nothing to complete
  for (auto& p : m_tweens)
    if (p.get() == &t) {
      Finish(p);
      break;
    }
  if (!m_inPass) Compact();
}

int TweenSystem::Kill(GameObject* target, bool complete) {
  if (!target) return 0;
  // Collected first, because completion callbacks can change m_tweens. The shared pointers also
  // keep the records alive if a nested call compacts the list.
  std::vector<std::shared_ptr<TweenData>> hits;
  for (auto& t : m_tweens)
    if (!t->dead && t->target.Get() == target) hits.push_back(t);
  for (auto& t : hits) Kill(*t, complete);
  return static_cast<int>(hits.size());
}

// Marks the tweens dead without jumping to their ends or running callbacks.
int TweenSystem::KillAll() {
  int n = 0;
  for (auto& t : m_tweens)
    if (!t->dead) {
      t->dead = true;
      ++n;
    }
  if (!m_inPass) Compact();
  return n;
}

bool TweenSystem::IsTweening(GameObject* target) const {
  if (!target) return false;
  return std::any_of(m_tweens.begin(), m_tweens.end(), [&](auto& t) { return !t->dead && t->target.Get() == target; });
}

int TweenSystem::runningCount() const {
  return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), [](auto& t) { return !t->dead; }));
}

void TweenSystem::Compact() {
  std::erase_if(m_tweens, [](const std::shared_ptr<TweenData>& t) { return t->dead; });
}

}  // namespace engine
