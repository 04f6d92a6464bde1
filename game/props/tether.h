// Tethers keep loose parts (children moved by physics or animation) close: a part
// that strays past the limit is pulled back in along the same direction. Ball tethers
// hold balls or balloons on longer strings, and two such balls never collide.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class Tether : public engine::Behaviour {
 public:
  Tether() : Tether(0.9f, 0.7f) {}

  std::vector<engine::WeakRef<engine::GameObject>> tethers_;  // the loose parts held

  engine::Transform* m_Tra = nullptr;  // own transform

  void Awake() override;
  void Update() override;

 protected:
  Tether(float limit, float returnLength) : m_Limit(limit), m_ReturnLength(returnLength) {}

 private:
  float m_Limit;         // world units from the tether object
  float m_ReturnLength;  // local units
};

class BallTether final : public Tether {
 public:
  BallTether() : Tether(2.2f, 1.8f) {}

  void Start() override;
};

void RegisterTether(engine::Registry& r);
void RegisterBallTether(engine::Registry& r);

}  // namespace game
