#include "game/roads/road_flag.h"

#include "game/core/managers.h"
#include "game/roads/road_builder.h"

namespace game {

void RoadFlag::OnClick() {
  if (auto* builder = dynamic_cast<RoadBuilder*>(Mgr::Scene())) builder->Drive();
}

}  // namespace game
