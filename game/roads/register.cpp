/*
 * Hands the one shared registry to each road component's own registration function; a new road
 * component needs its call added here.
 */
#include "game/roads/register.h"

#include "engine/core/registry.h"
#include "game/roads/road_builder.h"
#include "game/roads/road_flag.h"
#include "game/roads/road_layout.h"
#include "game/roads/road_piece.h"
#include "game/roads/road_scroll.h"

namespace game {

void RegisterRoadsComponents() {
  auto& r = engine::Registry::Instance();
  RegisterRoadBuilder(r);
  RegisterRoadPiece(r);
  RegisterRoadScroll(r);
  RegisterRoadFlag(r);
  RegisterRoadLayout(r);
}

}  // namespace game
