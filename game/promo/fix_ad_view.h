// Fits the panel's clip rectangle to the screen: from the title bar down to the bottom edge,
// wider than any screen.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class FixAdView final : public engine::Behaviour {
 public:
  float m_TitleHeight = 60;  // UI units

  void Start() override;
};

void RegisterFixAdView(engine::Registry& r);

}  // namespace game
