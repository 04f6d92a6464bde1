/*
 * Lets a finger lift a road piece, carry it and let it go. The start of the drag records the
 * resting position and raises the sprite; the end undoes the raise, sends the piece gliding home
 * and hands the release point to the RoadBuilder, which decides what becomes of the road. Taps are
 * separate and make a placed piece hop.
 */
#include "game/roads/road_piece.h"

#include "engine/core/registry.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/roads/road_builder.h"
#include "game/roads/road_scroll.h"

namespace game {

namespace {

constexpr int kLiftedOrder = 60;  // drawn over the road and the tray while held
constexpr float kBackSeconds = 0.25f;

RoadBuilder* Builder() { return dynamic_cast<RoadBuilder*>(Mgr::Scene()); }

}  // namespace

void RoadPiece::OnDragStart() { engine::UI::SetClickNotification(engine::ClickNotification::None); }

void RoadPiece::OnDragGesture(const engine::DragGesture& gesture) {
  engine::Transform& t = transform();
  if (gesture.phase == engine::GesturePhase::Started) {
    // A glide home that is still running would pull the piece away from the finger.
    engine::UITweener::Remove<engine::TweenPosition>(gameObject());
    m_Home = t.localPosition();
    m_Dragging = true;
    if (auto* r = gameObject()->GetComponent<engine::SpriteRenderer>()) r->sortingOrder += kLiftedOrder;
    if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("sticker_pullup", 1, 1);
  }
  // Moves and an end that come without a start are ignored, as there is no home position to return
  // to.
  if (!m_Dragging) return;
  const engine::Vec3 at = RoadScreenToWorld(gesture.position);
  t.SetPosition({at.x, at.y, t.position().z});
  if (gesture.phase != engine::GesturePhase::Ended) return;
  m_Dragging = false;
  if (auto* r = gameObject()->GetComponent<engine::SpriteRenderer>()) r->sortingOrder -= kLiftedOrder;
  // Back to where it came from; the builder shows it anew where it now lies.
  engine::TweenPosition::Begin(gameObject(), kBackSeconds, m_Home);
  if (RoadBuilder* builder = Builder()) builder->Dropped(piece_, placedAt_, at);
}

void RoadPiece::OnClick() {
  if (placedAt_ < 0) return;
  // From its own size every time, also when tapped again while still hopping.
  if (m_Size.x == 0) m_Size = transform().localScale();
  // At a resting scale of 1 by 1 the hop starts at 1.15 by 1.3 and shrinks back in 0.35 seconds.
  transform().SetLocalScale({m_Size.x * 1.15f, m_Size.y * 1.3f, m_Size.z});
  engine::TweenScale::Begin(gameObject(), 0.35f, m_Size);
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("cartoon_pop_2", 1, 1);
}

void RegisterRoadPiece(engine::Registry& r) {
  r.Register<RoadPiece>("RoadPiece").Field("_Piece", &RoadPiece::piece_).State("_PlacedAt", &RoadPiece::placedAt_);
}

}  // namespace game
