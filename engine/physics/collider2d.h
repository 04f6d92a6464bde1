// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D
// on its object or above it; without one it gets a static body of its own that
// follows its object. Its shape is placed by its object's pose and scale relative
// to that body. Setting changes take effect before the next step or query.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2Transform;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class Transform;

// Maps points of the collider's object space into the frame of its body.
class ShapePlacement final {
 public:
  ShapePlacement(const Transform& object, const b2Transform& body);
  Vec2 ToBody(Vec2 local) const;
  // Radii scale with the larger of the object's x and y scale.
  float radiusScale() const { return m_radiusScale; }

 private:
  const Transform& m_object;
  float m_px, m_py, m_c, m_s;  // body pose
  float m_radiusScale;
};

class Collider2D : public Behaviour {
 public:
  Collider2D() = default;
  ~Collider2D() override = default;

  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);
  Vec2 offset() const { return m_offset; }
  void SetOffset(Vec2 offset);
  float density() const { return m_density; }
  void SetDensity(float density);
  float friction() const { return m_friction; }
  void SetFriction(float friction);
  float bounciness() const { return m_bounciness; }
  // How fast the surface runs along itself, in world units per second: positive carries
  // what touches it clockwise round the collider (rightwards over its top), as a conveyor
  // belt's does. Friction does the carrying, so what rolls freely on it mostly spins.
  float surfaceSpeed() const { return m_surfaceSpeed; }
  void SetSurfaceSpeed(float speed) { m_surfaceSpeed = speed; }

  // The body this collider moves with, or null when it stands on its own.
  Rigidbody2D* attachedRigidbody() const;
  // Whether the world point lies inside the collider as the simulation sees it.
  bool OverlapPoint(Vec2 worldPoint) const;
  // The world box around the collider's shapes as the simulation sees them; false when
  // it has none (disabled, or scaled to nothing).
  bool WorldBounds(Vec2& min, Vec2& max) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal: the shapes of this collider, in the body's frame. An empty result
  // (with a logged warning) leaves the collider without shapes.
  virtual void BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;

 protected:
  // Derived setters call this so that the shape is rebuilt.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  friend void RegisterPhysicsComponents();

  bool m_isTrigger = false;
  Vec2 m_offset;
  float m_density = 1;
  float m_friction = 0.4f;
  float m_bounciness = 0;
  float m_surfaceSpeed = 0;

  // Link to the simulation, kept by PhysicsWorld.
  b2Body* m_body = nullptr;        // the body carrying the fixtures
  b2Body* m_ownBody = nullptr;     // static body owned while no Rigidbody2D is above
  Rigidbody2D* m_owner = nullptr;  // the Rigidbody2D carrying the fixtures
  std::vector<b2Fixture*> m_fixtures;
  bool m_dirty = true;
  bool m_registered = false;
  int m_filterLayer = 0;
  // Pose the shapes were built for: object relative to its body, and its scale.
  float m_relX = 0, m_relY = 0, m_relAngle = 0, m_scaleX = 1, m_scaleY = 1;
  // What that pose was last checked against: while the object, its body's object and the
  // set of bodies are as they were, the pose is too (most colliders never move).
  uint64_t m_checkedVersion = 0, m_checkedOwnerVersion = 0, m_checkedBodies = 0;

  // Behaviours that hear this collider's contacts, and what the list was gathered
  // from: components are only ever appended, so a count and the last id tell a change.
  std::vector<WeakRef<Behaviour>> m_listeners;
  const GameObject* m_listenersBodyObject = nullptr;
  size_t m_listenersCount[2] = {0, 0};
  uint64_t m_listenersLast[2] = {0, 0};
  bool m_listenersValid = false;
};

}  // namespace engine
