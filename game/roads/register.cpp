#include "game/roads/register.h"

#include "engine/core/registry.h"
#include "game/roads/road_builder.h"
#include "game/roads/road_flag.h"
#include "game/roads/road_layout.h"
#include "game/roads/road_piece.h"
#include "game/roads/road_scroll.h"

namespace game {

void RegisterRoadsComponents() {
  engine::Registry& r = engine::Registry::Instance();
  r.Register<RoadBuilder, MgrScene>("RoadBuilder")
      .Field("_Places", &RoadBuilder::places_)
      .Field("_Flag", &RoadBuilder::flag_)
      .Field("_Road", &RoadBuilder::road_)
      .Field("_Tray", &RoadBuilder::tray_)
      .Field("_PlaceWidth", &RoadBuilder::placeWidth_)
      .State("m_Saves", &RoadBuilder::m_Saves)
      .State("m_Leaving", &RoadBuilder::m_Leaving);
  r.Register<RoadPiece>("RoadPiece").Field("_Piece", &RoadPiece::piece_).State("_PlacedAt", &RoadPiece::placedAt_);
  r.Register<RoadScroll>("RoadScroll");
  r.Register<RoadFlag>("RoadFlag");
  r.Register<RoadLayout>("RoadLayout")
      .Field("_Start", &RoadLayout::start_)
      .Field("_RunOut", &RoadLayout::runOut_)
      .State("m_Length", &RoadLayout::length_)
      .State("m_Pieces", &RoadLayout::pieces_);
}

}  // namespace game
