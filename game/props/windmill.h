// A windmill whose sails creak round when the car bumps them; the turning is the
// scene's own physics.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class Windmill final : public engine::Behaviour {
 public:
  void Start() override;
};

void RegisterWindmill(engine::Registry& r);

}  // namespace game
