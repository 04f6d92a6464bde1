/*
 * Pans a panel by the drag offset and clamps the result to ranges worked out from the main camera.
 * Init must run before a drag, since OnDrag reads its ranges, and enabling the object does that.
 * The same call records the local position that RePos restores.
 */
#include "game/workshop/drag_range_object.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/core/app.h"

namespace game {

void DragRangeObject::OnEnable() {
  DragObject::OnEnable();
  Init();
}

void DragRangeObject::Init() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    // Every camera of the engine is orthographic; without one there is no screen size.
    App::LogWarning("Main camera is not orthographic camera!");
    return;
  }
  const float height = 2 * camera->orthographicSize;
  const float width = camera->aspect() * camera->orthographicSize * 2;
  engine::Transform& t = transform();
  if (_MoveRange.x < width) {
    m_XMoveRange = {_CenterPos.x, _CenterPos.x};
  } else {
    // Half the surplus is the travel each way: content 30 wide on a screen 20 wide gives h = 5, so
    // x runs from 5 below the centre to 5 above it.
    const float h = (_MoveRange.x - width) / 2;
    m_XMoveRange = {_CenterPos.x - h, _CenterPos.x + h};
    const engine::Vec3 p = t.position();
    if (_Side == Side::Left) t.SetPosition({p.x + h, p.y, 0});
    if (_Side == Side::Right) t.SetPosition({p.x - h, p.y, 0});
  }
  if (height > _MoveRange.y) {
    m_YMoveRange = {_CenterPos.y, _CenterPos.y};
  } else {
    const float v = (_MoveRange.y - height) / 2;
    m_YMoveRange = {_CenterPos.y - v, _CenterPos.y + v};
  }
  // Recorded after the side alignment, so RePos returns to the aligned place.
  m_Pos = t.position();
  m_RePos = t.localPosition();
}

void DragRangeObject::RePos() { transform().SetLocalPosition(m_RePos); }

void DragRangeObject::OnDrag(engine::Vec2 /*delta*/) {
  engine::Vec3 offset;
  if (!DragOffset(offset, false)) return;
  const engine::Vec3 p = m_Transform->position() + offset;
  m_Pos = {engine::Clamp(p.x, m_XMoveRange.x, m_XMoveRange.y), engine::Clamp(p.y, m_YMoveRange.x, m_YMoveRange.y), p.z};
  m_Transform->SetPosition(m_Pos);
}

}  // namespace game
