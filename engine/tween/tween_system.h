// Owns and advances every running tween, after the frame's updates.
// Created on first use by TweenSystem::Get() in the current engine.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/field_ref.h"
#include "engine/tween/tween.h"

namespace engine {

enum class TweenKind : uint8_t { Move, MoveBy, MoveAxis, MoveAxisBy, LocalMove, RotateZ, Scale, Fade, Value };

// One running tween: plain data, advanced by TweenSystem.
struct TweenData {
  TweenKind kind = TweenKind::Value;
  WeakRef<GameObject> target;
  bool bound = false;      // ends when `target` is destroyed
  Vec3 from, to;           // start and end values (x only for single numbers)
  Vec3 request;            // the target value or amount as asked
  Vec3 keep;               // rotation: the x and y Euler angles that stay
  Axis axis = Axis::X;
  float duration = 0;
  float delayLeft = 0;
  float elapsed = 0;       // time into the current pass
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;           // passes in all; -1 forever
  int passesDone = 0;
  int64_t createdFrame = -1;
  bool realTime = false;
  bool speedBased = false;
  bool started = false;
  bool dead = false;
  FieldRef field;          // fades
  std::function<void(float)> onValue;
  std::function<void()> onComplete;
};

class TweenSystem final : public Subsystem {
 public:
  static TweenSystem& Get();
  static TweenSystem* Find();

  Tween Add(std::shared_ptr<TweenData> tween);
  void AfterUpdate() override;
  // Advances every tween by these times (AfterUpdate uses the frame's).
  void Advance(float scaledSeconds, float realSeconds, int64_t frame);

  int Kill(GameObject* target, bool complete);
  int KillAll();
  void Kill(TweenData& tween, bool complete);
  bool IsTweening(GameObject* target) const;
  int runningCount() const;

 private:
  void Start(TweenData& t);
  void Apply(TweenData& t, float eased);
  void Finish(const std::shared_ptr<TweenData>& t);
  void Compact();

  std::vector<std::shared_ptr<TweenData>> m_tweens;
  bool m_inPass = false;
};

}  // namespace engine
