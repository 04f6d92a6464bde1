/*
 * Turns press and drag events into movement on a plane. A press claims the piece for one finger
 * and fixes the plane through the touched point; a drag then shoots a ray through the finger's
 * screen position, and the change of its meeting point with the plane becomes the offset.
 * DragOffset keeps this calculation apart from the move, so that a derived class can limit the
 * result.
 */
#include "game/workshop/drag_object.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_system.h"
#include "game/core/managers.h"
#include "game/workshop/ms_builder.h"

namespace game {

bool DragPlane::Raycast(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3& hit) const {
  const float along = engine::Vec3::Dot(direction, normal);
  // A ray nearly parallel to the plane would divide by almost zero.
  if (std::fabs(along) < 1e-6f) return false;
  // For a plane through z = 0 with normal (0, 0, -1), a ray from z = -10 along +z gives along = -1
  // and enter = -(10 + 0) / -1 = 10.
  const float enter = -(engine::Vec3::Dot(origin, normal) + distance) / along;
  if (enter < 0) return false;
  hit = origin + direction * enter;
  return true;
}

namespace {

// Once the workshop is being left, what it saved is what stays: no piece moves or binds.
bool WorkshopLeaving() {
  const auto* builder = dynamic_cast<const MS_Builder*>(Mgr::Scene());
  return builder && builder->IsLeaving();
}

}  // namespace

void DragObject::OnEnable() { m_Transform = &transform(); }

// Cleared so that the first drag after re-enabling does not jump.
void DragObject::OnDisable() { m_Started = false; }

bool DragObject::OwnsEvent(bool isDown) const {
  if (WorkshopLeaving()) return false;
  if (isDown) return !m_Pressed;
  return m_Pressed && engine::UI::currentTouchID() == m_TouchID;
}

void DragObject::OnPress(bool isDown) {
  if (WorkshopLeaving()) return;
  if (isDown) {
    if (m_Pressed) return;  // a second finger cannot take over the piece
    m_Started = false;
    m_Pressed = true;
    m_TouchID = engine::UI::currentTouchID();
    engine::Vec3 normal{0, 0, -1};
    if (engine::Camera* camera = engine::UI::currentCamera())
      normal = camera->transform().rotation() * engine::Vec3{0, 0, -1};
    m_Plane = DragPlane::Through(normal, engine::UI::lastHit());
    return;
  }
  // A release by another finger leaves the piece held.
  if (m_Pressed && engine::UI::currentTouchID() == m_TouchID) m_Pressed = false;
}

bool DragObject::DragOffset(engine::Vec3& offset, bool recordCurrent) {
  if (!m_Pressed || engine::UI::currentTouchID() != m_TouchID || !enabled() || WorkshopLeaving()) return false;
  engine::UI::SetClickNotification(engine::ClickNotification::BasedOnDelta);
  engine::Camera* camera = engine::UI::currentCamera();
  if (!camera || !m_Transform) return false;
  const engine::Vec2 screen = engine::UI::currentScreenPosition();
  const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
  engine::Vec3 point;
  if (!m_Plane.Raycast(ray.origin, ray.direction, point)) return false;
  if (recordCurrent) currentPos_ = point;
  offset = point - m_LastPos;
  // The unscaled point is stored, so dragScale_ acts once on each finger movement and does not
  // build up.
  m_LastPos = point;
  if (!m_Started) {
    m_Started = true;  // the first event only records where the finger is
    offset = {};
  }
  // The scale works along the piece's own axes, so the offset goes into local space and back. With
  // a scale of (1, 0) an unrotated piece slides sideways only.
  if (offset.x != 0 || offset.y != 0) {
    engine::Vec3 local = m_Transform->InverseTransformDirection(offset);
    local.x *= dragScale_.x;
    local.y *= dragScale_.y;
    offset = m_Transform->TransformDirection(local);
  }
  return true;
}

void DragObject::OnDrag(engine::Vec2 /*delta*/) {
  engine::Vec3 offset;
  if (!DragOffset(offset, true)) return;
  m_Transform->SetPosition(m_Transform->position() + offset);
}

void RegisterDragObject(engine::Registry& r) {
  r.Register<DragObject>("DragObject")
      .Field("_DragScale", &DragObject::dragScale_)
      .Field("_CurrentPos", &DragObject::currentPos_)
      .State("m_Started", &DragObject::m_Started)
      .State("m_Pressed", &DragObject::m_Pressed)
      .State("m_LastPos", &DragObject::m_LastPos)
      .State("m_TouchID", &DragObject::m_TouchID);
}

}  // namespace game
