// The smoke pipe decoration: holds its smoke back for a second in an adventure and
// takes itself away in the garage, where cars stand still.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class Smoke final : public engine::Behaviour {
 public:
  void Awake() override;
};

void RegisterSmoke(engine::Registry& r);

}  // namespace game
