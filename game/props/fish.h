// Fish that swim to and fro around where they started while they are on screen; a
// mother fish leads her young, who keep the place beside her that they first had.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/easing.h"

namespace engine {
class Registry;
}

namespace game {

class Fish final : public engine::Behaviour {
 public:
  engine::Vec2 maxRange_{15, 5};
  engine::Vec2 minRange_{-15, -5};
  engine::WeakRef<engine::GameObject> children_;  // holds the young fish; may be empty
  bool isMother_ = false;
  engine::Vec3 targetPos_;  // the current swim target

  engine::Vec3 m_StartPos;
  float m_Rate = 1;

  // Picks the next target and swims there in 3 s; the young follow.
  void Move();
  // A tapped fish: off to its next target at once and fast, on screen or not.
  void Dart();

  void Awake() override;
  void Start() override;

 private:
  void Swim(float seconds, engine::Ease ease);
};

class ChildFish final : public engine::Behaviour {
 public:
  float m_Rate = 0;
  engine::Vec3 m_StartDis;  // offset from the mother, taken at the first FollowMe

  // The mother set off: follow her a moment later.
  void FollowMe(Fish* mother);

  void Start() override;

 private:
  void Follow(const Fish& mother);
};

void RegisterFish(engine::Registry& r);
void RegisterChildFish(engine::Registry& r);

}  // namespace game
