// The big green flag of the road builder: a tap keeps the road and drives it.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {

class RoadFlag final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  void OnClick() override;
};

void RegisterRoadFlag(engine::Registry& r);

}  // namespace game
