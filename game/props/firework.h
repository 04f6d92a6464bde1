// Fireworks that go up each time the car drives through them (at the finish).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class Registry;
}  // namespace engine

namespace game {

class MS_Exp;

class Firework final : public engine::Behaviour {
 public:
  std::vector<engine::WeakRef<engine::ParticleSystem>> m_Particles;  // own and descendants'
  engine::WeakRef<MS_Exp> m_MgrScene;

  void Start() override;

 private:
  void OnEnter(engine::Collider2D* other);
};

void RegisterFirework(engine::Registry& r);

}  // namespace game
