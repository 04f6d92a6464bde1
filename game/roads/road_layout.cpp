#include "game/roads/road_layout.h"

#include "engine/core/registry.h"
#include "engine/content/instantiate.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/managers.h"
#include "game/drive/camera_follow.h"
#include "game/drive/kit_piece.h"
#include "game/records/mgr_data.h"
#include "game/roads/road_catalogue.h"

namespace game {

void RoadLayout::Awake() {
  MgrData* data = Mgr::Data();
  if (!data) return;
  data->roads_.Load(RoadPieceExists);
  const RoadData& road = data->roads_.road_;
  float x = start_;
  // Laid under this object (at the origin), so that they belong to this scene.
  for (const std::string& piece : road.places_) {
    if (piece.empty()) continue;
    auto prefab = engine::Resources::Load<engine::Prefab>(kRoadPiecePrefix + piece);
    if (!prefab || !prefab->root) continue;
    engine::GameObject* laid = engine::Instantiate(*prefab, engine::Vec3{x, 0, 0}, engine::Quat{}, gameObject());
    if (!laid) continue;
    const KitPiece* kit = laid->GetComponent<KitPiece>();
    x += kit ? kit->Length() : KitPiece::kPlaceLength;
    ++pieces_;
  }
  length_ = x - start_;
  if (engine::GameObject* runOut = runOut_.Get()) {
    engine::Vec3 p = runOut->transform().localPosition();
    p.x += length_;
    runOut->transform().SetLocalPosition(p);
  }
  // The camera's right bound was set for the empty road; it may already have been narrowed
  // for the screen's shape, which moves it by the same amount either way.
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject* o) {
        if (CameraFollow* follow = o->GetComponent<CameraFollow>()) follow->maxXAndY_.x += length_;
      },
      /*includeInactive=*/true);
  engine::Log::Info("The child's road is laid: " + std::to_string(pieces_) + " pieces, " +
                    std::to_string(static_cast<int>(length_)) + " units");
}

void RegisterRoadLayout(engine::Registry& r) {
  r.Register<RoadLayout>("RoadLayout")
      .Field("_Start", &RoadLayout::start_)
      .Field("_RunOut", &RoadLayout::runOut_)
      .State("m_Length", &RoadLayout::length_)
      .State("m_Pieces", &RoadLayout::pieces_);
}

}  // namespace game
