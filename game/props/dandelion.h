// A dandelion puff that flies off when the car drives into it, along one of five
// authored flights, fades away and grows back a few seconds later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Registry;
}  // namespace engine

namespace game {

class MS_Exp;

class Dandelion final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> enterTri_;  // the trigger area the car drives into

  engine::WeakRef<MS_Exp> m_MgrScene;
  engine::WeakRef<engine::Animator> m_Animator;
  bool m_CanFly = true;

  // Animation event at the end of a flight.
  void End();
  void Reset();
  // Sets a ready dandelion flying (the car going through, or a tap).
  void Blow();

  void Awake() override;
  void Start() override;

 private:
  void OnEnter(engine::Collider2D* other);
};

void RegisterDandelion(engine::Registry& r);

}  // namespace game
