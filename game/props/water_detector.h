// One trigger column along a water surface: the car entering or leaving it splashes the
// water at the column.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class Water;

class WaterDetector final : public engine::Behaviour {
 public:
  engine::WeakRef<Water> m_Water;          // the Water of the parent object
  engine::Transform* m_Transform = nullptr;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  void SplashBy(engine::Collider2D* other);
};

void RegisterWaterDetector(engine::Registry& r);

}  // namespace game
