// Shows the game at the size it was laid out for: the window (or, headless, the
// screen) becomes 1920 x 886.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class ShowResolution final : public engine::Behaviour {
 public:
  void Awake() override;
};

void RegisterShowResolution(engine::Registry& r);

}  // namespace game
