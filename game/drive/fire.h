// A rocket's flame that stretches with the adventure car's speed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Fire final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::Rigidbody2D> m_Car;
  engine::Transform* m_Tra = nullptr;

  void OnEnable() override;
  void Update() override;
};

void RegisterFire(engine::Registry& r);

}  // namespace game
