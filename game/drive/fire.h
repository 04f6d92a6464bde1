// A rocket's flame that stretches with the adventure car's speed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {

class Car;

class Fire final : public engine::Behaviour {
 public:
  engine::WeakRef<Car> m_Car;
  engine::Transform* m_Tra = nullptr;

  void OnEnable() override;
  void Update() override;
};

void RegisterFire(engine::Registry& r);

}  // namespace game
