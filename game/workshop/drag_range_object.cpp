/*
 * Keeps a panned panel inside limits worked out from the camera's view size when the panel is
 * enabled. Init sets the limits and records the rest position, OnDrag clamps the moved position to
 * them, and RePos returns to the recorded place.
 */
#include "game/workshop/drag_range_object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace game {

void DragRangeObject::OnEnable() {
  DragObject::OnEnable();
  Init();
}

void DragRangeObject::Init() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    // Every camera of the engine is orthographic; without one there is no screen size.
    engine::Log::Warning("Main camera is not orthographic camera!");
    return;
  }
  // With a view 20 wide and content 30 wide, h below is 5, so around centre 0 the panel's x may
  // run from -5 to 5. Content smaller than the view gets a range of one point and cannot move on
  // that axis.
  const float height = 2 * camera->orthographicSize;
  const float width = camera->aspect() * camera->orthographicSize * 2;
  engine::Transform& t = transform();
  if (moveRange_.x < width) {
    m_XMoveRange = {centerPos_.x, centerPos_.x};
  } else {
    const float h = (moveRange_.x - width) / 2;
    m_XMoveRange = {centerPos_.x - h, centerPos_.x + h};
    const engine::Vec3 p = t.position();
    if (side_ == Side::Left) t.SetPosition({p.x + h, p.y, 0});
    if (side_ == Side::Right) t.SetPosition({p.x - h, p.y, 0});
  }
  if (height > moveRange_.y) {
    m_YMoveRange = {centerPos_.y, centerPos_.y};
  } else {
    const float v = (moveRange_.y - height) / 2;
    m_YMoveRange = {centerPos_.y - v, centerPos_.y + v};
  }
  m_Pos = t.position();
  m_RePos = t.localPosition();
}

void DragRangeObject::RePos() { transform().SetLocalPosition(m_RePos); }

void DragRangeObject::OnDrag(engine::Vec2 /*delta*/) {
  engine::Vec3 offset;
  if (!DragOffset(offset, false)) return;
  const engine::Vec3 p = m_Transform->position() + offset;
  // The finger's last point advances even while the panel is held at a limit, so the panel follows
  // at once when the finger turns back.
  m_Pos = {engine::Clamp(p.x, m_XMoveRange.x, m_XMoveRange.y), engine::Clamp(p.y, m_YMoveRange.x, m_YMoveRange.y), p.z};
  m_Transform->SetPosition(m_Pos);
}

void RegisterDragRangeObject(engine::Registry& r) {
  using R = DragRangeObject;
  r.Register<R, DragObject>("DragRangeObject")
      .Enum("_Side", &R::side_, R::kSideNames)
      .Field("_MoveRange", &R::moveRange_)
      .Field("_FixCenter", &R::fixCenter_)
      .Field("_CenterPos", &R::centerPos_)
      .State("m_XMoveRange", &R::m_XMoveRange)
      .State("m_YMoveRange", &R::m_YMoveRange)
      .State("m_Pos", &R::m_Pos)
      .State("m_RePos", &R::m_RePos);
}

}  // namespace game
