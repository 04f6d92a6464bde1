// Timed calls and pulses: delayed calls, calls at random intervals for as long as an object
// lives, press and shake pulses and the collection flight. It lives on the root, so
// its timed sequences survive scene changes; the scene loader cancels them with Clear.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine {
class Registry;
}

namespace game {

class TimedCalls final : public engine::Behaviour {
 public:
  // One registered random call.
  struct RM {
    engine::WeakRef<engine::GameObject> Go;  // the entry lives as long as this object
    std::function<void()> Method;
    std::function<void(float)> DurMethod;    // told the length of the interval that ended
    float LastTime = 0;
    float Duration = 0;
    float Min = 0, Max = 0;
  };

  std::vector<RM> m_RMPool;
  engine::WeakRef<engine::GameObject> tempGo_;  // the object whose shake started last
  float tempTime_ = 0;                          // game time at which it started

  // Runs `method` once after `yieldTime` seconds of game time (next frame for 0 or less).
  void YieldMethod(float yieldTime, std::function<void()> method);
  // Runs `method` once at the end of this frame.
  void YieldMethod(std::function<void()> method);

  void RandomMethod(engine::GameObject* gameObject, std::function<void()> method, float minDuration, float maxDuration);
  void RandomMethod(engine::GameObject* gameObject, std::function<void(float)> method, float minDuration,
                    float maxDuration);

  void TweenPress(engine::GameObject* gameObject, float duration = 0.2f, float to = 1.2f);
  void TweenShake(engine::GameObject* gameObject, float delay = 0);
  void CollectionAnimation(engine::Transform* target, engine::GameObject* go1, engine::GameObject* go2, float y,
                           float time, float duration, std::function<void()> action = {});

  // A whole number in [from, to) other than `except`; when the range holds no other value,
  // `except` itself, with a warning.
  static int32_t RandomExcept(int32_t from, int32_t to, int32_t except);

  // Forgets every random call and stops every timed sequence of its own.
  void Clear();

  void CloseFingerGestures(bool isClose = true);
  void OpenFingerGestures(bool isOpen = true);

  void Update() override;

  // The scale tween of an object: a new one replaces the running one.
  void ScaleTween(engine::GameObject* gameObject, engine::Vec3 to, float duration);
  void StopScaleTween(engine::GameObject* gameObject);

 private:
  void AddRandom(RM rm);
  engine::Sequence IE_Yield(float yieldTime, std::function<void()> method);
  engine::Sequence IE_YieldEndOfFrame(std::function<void()> method);
  engine::Sequence IE_Shake(engine::WeakRef<engine::GameObject> go, float delay);
  engine::Sequence IE_Collection(engine::WeakRef<engine::GameObject> target, engine::WeakRef<engine::GameObject> go1,
                                 engine::WeakRef<engine::GameObject> go2, float y, float time, float duration,
                                 std::function<void()> action);

  uint64_t m_ClearCount = 0;
  std::map<uint64_t, engine::Tween> m_ScaleTweens;  // by object instance id
  // Presses under way, by object instance id: the scale they return to and the latest one.
  // A tap during a press grows from that scale, not from the grown one, and only the latest
  // press returns the object, so quick taps never leave it enlarged.
  struct Press {
    engine::Vec3 rest;
    uint64_t serial = 0;
  };
  std::map<uint64_t, Press> m_Presses;
  std::set<uint64_t> m_Shaking;  // objects whose shake has not ended, by instance id
};

void RegisterTimedCalls(engine::Registry& r);

}  // namespace game
