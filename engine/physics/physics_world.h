// The 2D physics world of the running engine: owns the Box2D world, steps it once
// per fixed step and keeps bodies, colliders and joints in step with their objects.
//
// Each step:
//   1. pending bodies, fixtures and joints are made (Box2D forbids it mid-step);
//   2. transforms → bodies: a body whose object pose differs from what physics
//      last wrote there is teleported to it (velocity kept). A body on an object
//      that was re-parented under a moving carrier (lift, boat, rising water) is
//      thereby carried along: the carrier's motion moves the child's world pose,
//      which reads as a teleport. Motion made by the simulation itself is never
//      counted twice, because poses are written back parents first and the pose
//      read back after all writes is what the next step compares against;
//   3. the Box2D step (10 velocity and 8 position iterations: the car hangs two
//      wheels on four joints each, and fewer iterations let the wheels sag);
//   4. bodies → transforms (world x, y kept z; rotation about z), parents first;
//   5. contact reports go out (enter, stay, exit; trigger enter, stay, exit).
//
// Contact reports reach every behaviour on the collider's object and on its body's
// object, including disabled ones. A side that was destroyed before the report went
// out is passed as null, and gets no report itself. Changes made outside the step
// (a collider disabled or destroyed while touching, an ignore switched on) are
// reported after the next step.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class ContactTracker;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld final : public Subsystem {
 public:
  static constexpr int kVelocityIterations = 10;
  static constexpr int kPositionIterations = 8;

  // The world of the current engine, created on first use.
  static PhysicsWorld& Get();
  // The world of the current engine if it has one.
  static PhysicsWorld* Find();

  PhysicsWorld();
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  // One step of `dt` seconds, as the engine's fixed step runs it.
  void Step(float dt);

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);

  // Off: no contact reports are recorded or delivered (scenes that never listen).
  void SetContactReports(bool on);
  size_t touchingPairs() const;

  // Makes pending bodies, fixtures and joints now (queries call it).
  void Flush();
  // The same, only when a collider or joint changed since (cheap when nothing did).
  void FlushIfPending() {
    if (m_pending) Flush();
  }
  void MarkPending() { m_pending = true; }

  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers);
  Collider2D* OverlapPoint(Vec2 point, int layerMask, bool hitTriggers);
  int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, int layerMask, bool hitTriggers);
  Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask, bool hitTriggers);
  void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
  bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Internal, for the components.
  b2World& world() { return *m_world; }
  bool locked() const;
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void ForgetCollider(Collider2D& collider);
  void AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2D& joint);
  void DestroyJoint(Joint2D& joint);
  // The body's colliders must be placed again (it was made, moved or re-typed).
  void BodyChanged(Rigidbody2D& body);

 private:
  void CreateBody(Rigidbody2D& rb);
  void SyncBodiesFromTransforms(float dt);
  void TeleportIfMoved(Rigidbody2D& rb);
  // Box2D skips contacts between sleeping and static bodies, so a static or kinematic
  // body put somewhere new wakes whatever it now overlaps.
  void WakeBodiesTouching(b2Body& moved);
  void UpdateColliders();
  void UpdateCollider(Collider2D& c);  // its owner, layer and pose as its objects now have them
  void AttachCollider(Collider2D& c);
  void DetachCollider(Collider2D& c);
  void UpdateJoints();
  void CreateJoint(Joint2D& j);
  void WriteTransforms();
  Rigidbody2D* FindOwner(const Collider2D& c) const;
  void RefilterAll();
  void RequestPairSearch();

  std::unique_ptr<ContactTracker> m_contacts;
  std::unique_ptr<b2World> m_world;
  b2Body* m_ground = nullptr;
  std::vector<Rigidbody2D*> m_bodies;
  std::vector<Collider2D*> m_colliders;
  std::vector<Joint2D*> m_joints;
  std::unordered_map<const GameObject*, Rigidbody2D*> m_bodyByObject;
  uint64_t m_bodiesChanged = 1;  // counts every body added or removed: a collider's owner may change
  std::vector<Rigidbody2D*> m_massDirty;
  std::vector<std::pair<int, Rigidbody2D*>> m_writeOrder;
  bool m_pending = true;
};

}  // namespace engine
