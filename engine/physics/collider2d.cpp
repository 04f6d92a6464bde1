/*
 * Ties a collider's settings to its Box2D fixtures through the physics world. Enabling and
 * disabling add and remove it there; changes to trigger, offset or density mark it dirty and
 * notify the world, while friction goes straight to the existing fixtures. The point and bounds
 * queries read those fixtures, so a collider without any overlaps nothing and has no bounds.
 */
#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

ShapePlacement::ShapePlacement(const Transform& object, const b2Transform& body)
    : m_object(object), m_px(body.p.x), m_py(body.p.y), m_c(body.q.c), m_s(body.q.s) {
  Vec3 s = object.lossyScale();
  m_radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
}

// Undoes the body's translation, then its rotation: with the body at (2, 0) turned 90 degrees,
// world (2, 3) becomes (3, 0).
Vec2 ShapePlacement::ToBody(Vec2 local) const {
  Vec3 w = m_object.TransformPoint(Vec3(local));
  float dx = w.x - m_px, dy = w.y - m_py;
  return {m_c * dx + m_s * dy, -m_s * dx + m_c * dy};
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider2D::OnDisable() {
  if (auto* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
  if (auto* world = PhysicsWorld::Find()) world->ForgetCollider(*this);
}

void Collider2D::ShapeChanged() {
  m_dirty = true;
  if (auto* world = PhysicsWorld::Find()) world->MarkPending();
}

void Collider2D::SetIsTrigger(bool trigger) {
  // Setting the same value again must not restart contacts.
  if (trigger == m_isTrigger) return;
  m_isTrigger = trigger;
  ShapeChanged();  // a new fixture: contacts end and start again as the new kind
}

void Collider2D::SetOffset(Vec2 offset) {
  m_offset = offset;
  ShapeChanged();
}

void Collider2D::SetDensity(float density) {
  m_density = density;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  m_friction = friction;
  // Only the fixtures get the clamped value; m_friction keeps a negative one as given.
  for (b2Fixture* f : m_fixtures) f->SetFriction(std::max(0.0f, friction));
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (m_owner || m_ownBody) return m_owner;
  // The nearest Rigidbody2D, starting at this object, decides: if it is not active and enabled the
  // answer is null, even with an active one further up.
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb->isActiveAndEnabled() ? rb : nullptr;
  return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  for (b2Fixture* f : m_fixtures)
    if (f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) return true;
  return false;
}

bool Collider2D::WorldBounds(Vec2& min, Vec2& max) const {
  bool any = false;
  for (const b2Fixture* f : m_fixtures) {
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
      // The first box seeds the result, so the caller's old min and max are not merged in; with no
      // fixtures both stay untouched.
      if (!any) {
        min = {box.lowerBound.x, box.lowerBound.y};
        max = {box.upperBound.x, box.upperBound.y};
        any = true;
      } else {
        min = {std::min(min.x, box.lowerBound.x), std::min(min.y, box.lowerBound.y)};
        max = {std::max(max.x, box.upperBound.x), std::max(max.y, box.upperBound.y)};
      }
    }
  }
  return any;
}

}  // namespace engine
