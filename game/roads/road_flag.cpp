/*
 * Hands a tap on the flag to the scene's RoadBuilder; in a scene of another kind nothing happens.
 */
#include "game/roads/road_flag.h"

#include "engine/core/registry.h"
#include "game/core/managers.h"
#include "game/roads/road_builder.h"

namespace game {

void RoadFlag::OnClick() {
  if (auto* builder = dynamic_cast<RoadBuilder*>(Mgr::Scene())) builder->Drive();
}

void RegisterRoadFlag(engine::Registry& r) { r.Register<RoadFlag>("RoadFlag"); }

}  // namespace game
