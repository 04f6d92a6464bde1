// The UI toolkit's tween components: a value of their object driven from `from` to
// `to` over `duration` seconds after `delay`, linear unless `method` names another
// ease, played once, in a loop or ping-pong.
//
// A tween runs while it is enabled: one added disabled (in content, say) starts when
// it is enabled, and the delay counts from then. Each Update advances it by the
// frame's game time, or by real time when `ignoreTimeScale` is set (it then also runs
// at time scale 0). A Once tween lands exactly on its end value, switches itself off
// and raises onFinished. Destroying the component stops it at once where it is.
//
//   TweenScale::Begin(button, 0.1f, start * 1.2f);       // from the current scale
//   UITweener::Remove<TweenScale>(button);              // cut a running press short
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace engine {

class UITweener : public Behaviour {
 public:
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };

  float duration = 1;
  float delay = 0;
  Style style = Style::Once;
  std::string method = "linear";  // ease name (engine/tween/easing.h)
  bool ignoreTimeScale = false;

  Event<> onFinished;

  // Linear progress, 0 at `from` and 1 at `to`.
  float tweenFactor() const { return m_factor; }
  bool forward() const { return m_direction > 0; }

  // Back to `from` (forwards) and waiting for its delay again.
  // Plays towards `to` (forwards) or back towards `from`, enabling the tween.
  void Play(bool forwards = true);
  // Applies the value at a linear progress (0..1) now.
  void Sample(float factor);

  // Destroys every tween of that kind on the object at once; returns how many.
  template <typename T>
  static int Remove(GameObject* object) {
    if (!object) return 0;
    int n = 0;
    for (T* t : object->GetComponents<T>()) {
      DestroyTween(t);
      ++n;
    }
    return n;
  }

  void OnEnable() override;
  void Update() override;

 protected:
  // The object takes the value at eased progress `t` (may overshoot for back eases).
  virtual void Apply(float t) = 0;
  // Shared start of the Begin helpers: duration set, progress 0, style Once, linear,
  // no delay, no finish handlers, enabled.
  void Restart(float seconds);

 private:
  static void DestroyTween(UITweener* tween);
  void Finish();

  float m_factor = 0;
  float m_direction = 1;
  float m_delayLeft = 0;
  bool m_started = false;
};

class TweenPosition final : public UITweener {
 public:
  Vec3 from, to;
  bool worldSpace = false;

  Vec3 value() const;
  void SetValue(Vec3 v);
  // Tweens the object from where it is now to `position` (local).
  static TweenPosition* Begin(GameObject* object, float duration, Vec3 position, bool worldSpace = false);

 protected:
  void Apply(float t) override;
};

class TweenScale final : public UITweener {
 public:
  Vec3 from{1, 1, 1}, to{1, 1, 1};
  static TweenScale* Begin(GameObject* object, float duration, Vec3 scale);

 protected:
  void Apply(float t) override;
};

// Local Euler angles in degrees, interpolated component by component.
class TweenRotation final : public UITweener {
 public:
  Vec3 from, to;
  static TweenRotation* Begin(GameObject* object, float duration, Vec3 eulerAngles);

 protected:
  void Apply(float t) override;
};

// Alpha of the object's widget, else of its panel, else of its renderer's colour.
class TweenAlpha final : public UITweener {
 public:
  float from = 1, to = 1;

  static float GetAlpha(GameObject* object);
  static void SetAlpha(GameObject* object, float alpha);
  static TweenAlpha* Begin(GameObject* object, float duration, float alpha);

 protected:
  void Apply(float t) override;
};

}  // namespace engine
