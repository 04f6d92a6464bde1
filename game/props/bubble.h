// A bubble that waits, then floats along its authored path; a car that drives into it
// before it has moved sideways is caught and carried until the bubble bursts.
// A bubble object has no children of its own: a child is the car it carries.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class MS_Exp;

class Bubble final : public engine::Behaviour {
 public:
  float delay_ = 0;  // seconds before the bubble's animation starts

  engine::WeakRef<MS_Exp> m_MgrScene;
  engine::WeakRef<engine::Animator> m_Animator;
  engine::Vec3 m_StartPos;  // world position when created

  // Animation event: the bubble bursts.
  void End();

  void Awake() override;
  void Start() override;

 private:
  void OnEnter(engine::Collider2D* other);
  void HoldSpring(bool on);
};

void RegisterBubble(engine::Registry& r);

}  // namespace game
