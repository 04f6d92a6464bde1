// One car-body button of the body selection: a tap starts a new car of that body
// and leaves for the workshop.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}

namespace game {

class CarButton final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  int32_t id_ = 0;
  std::string audioName_;

  // Taps arrive through the button's 2D collider, which the first tap switches off.
  void OnClick() override;
};

void RegisterCarButton(engine::Registry& r);

}  // namespace game
