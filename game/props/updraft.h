// A rising current of air (or water) that lifts the car while it is inside.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
class Rigidbody2D;
}  // namespace engine

namespace game {

class MS_Exp;

class Updraft final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::Rigidbody2D> m_FloatingBody;  // being lifted, or none
  engine::WeakRef<MS_Exp> m_MgrScene;

  void Start() override;
  void FixedUpdate() override;

 private:
  void OnEnter(engine::Collider2D* other);
  void OnExit(engine::Collider2D* other);
};

void RegisterUpdraft(engine::Registry& r);

}  // namespace game
