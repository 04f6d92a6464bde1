/*
 * Runs the Box2D world behind the engine's 2D physics and keeps it in line with the objects'
 * transforms. Components register with the world, and Box2D bodies, fixtures and joints follow
 * from that, mostly in Flush, which both a step and the spatial queries run first. A step carries
 * transform changes into the bodies, flushes, simulates, writes the new poses back parents first,
 * and then lets the contact tracker report. Raw pointers run both ways between components and
 * Box2D objects, so whatever destroys one side has to clear the other. Structural changes must
 * wait while Box2D is locked inside its own step.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/pose2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

// The default cast distance is infinite, which would give Box2D a ray without a finite end point;
// casts are cut to this length.
constexpr float kMaxCastDistance = 100000.0f;

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// AttachCollider stores the collider's address in the fixture's user data. A fixture made without
// it, such as the probe in RequestPairSearch, gives null.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Bit n of the mask stands for layer n. With the mask ~(1 << 2), a collider on layer 2 shifts a 0
// into the lowest place and is dropped, while layer 3 shifts in a 1 and passes.
bool PassesQuery(b2Fixture* f, int layerMask, bool hitTriggers) {
  Collider2D* c = ColliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !hitTriggers) return false;
  int layer = c->gameObject()->layer();
  return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

// Counts ancestors: 0 for a root object, 2 for a grandchild. WriteTransforms sorts by it.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// Creates the world on first use and hands it to the engine as a subsystem. Find is the variant
// that creates nothing and may return null.
PhysicsWorld& PhysicsWorld::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<PhysicsWorld>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetSubsystem<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld()
    : m_contacts(std::make_unique<ContactTracker>()), m_world(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  // Box2D keeps bare pointers to its listener and filter, so the tracker has to outlive the world.
  m_world->SetContactListener(m_contacts.get());
  m_world->SetContactFilter(m_contacts.get());
  b2BodyDef def;
  // A default body definition is static and sits at the origin. This body stands in as the other
  // side of joints that have no connected body, and hosts the probe fixture of RequestPairSearch.
  m_ground = m_world->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (never in a normal shutdown) must not touch it.
  for (Rigidbody2D* rb : m_bodies) rb->m_body = nullptr;
  for (Collider2D* c : m_colliders) {
    c->m_body = c->m_ownBody = nullptr;
    c->m_owner = nullptr;
    c->m_fixtures.clear();
    c->m_registered = false;
  }
  for (Joint2D* j : m_joints) {
    j->m_joint = nullptr;
    j->m_registered = false;
  }
  // Released here, while m_contacts still exists, because the world points to it as listener and
  // filter.
  m_world.reset();
}

// True while Box2D is inside its step, for instance during contact callbacks. Bodies, fixtures and
// joints must not be created or destroyed then.
bool PhysicsWorld::locked() const { return m_world->IsLocked(); }

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = m_world->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) {
  m_world->SetGravity(b2Vec2(g.x, g.y));
  // Sleeping bodies are not integrated, so without this a resting body would ignore the new
  // gravity until something else woke it.
  for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::SetContactReports(bool on) { m_contacts->enabled = on; }
size_t PhysicsWorld::touchingPairs() const { return m_contacts->touchingPairs(); }

// ---------------------------------------------------------------- stepping

void PhysicsWorld::FixedStep(float dt) { Step(dt); }

void PhysicsWorld::Step(float dt) {
  if (locked()) return;
  // A body added while the world was locked has no Box2D body yet. It gets one before the sync, so
  // that a pending move is applied in this step.
  for (Rigidbody2D* rb : m_bodies)
    if (!rb->m_body) CreateBody(*rb);
  // Comes before Flush, so that colliders and joint anchors are placed against bodies that already
  // stand where their transforms say.
  SyncBodiesFromTransforms(dt);
  Flush();

  m_world->Step(dt, kVelocityIterations, kPositionIterations);

  // m_moved is set for kinematic moves that SyncBodiesFromTransforms turned into a velocity. Left
  // in place, that velocity would carry the body past its target in the next step.
  for (Rigidbody2D* rb : m_bodies) {
    if (!rb->m_moved || !rb->m_body) continue;
    // A kinematic move lasts one step.
    rb->m_body->SetLinearVelocity(b2Vec2(0, 0));
    rb->m_body->SetAngularVelocity(0);
    rb->m_moved = false;
  }
  // Poses are written before reports go out, so code that reacts to a contact reads positions from
  // after the step. Box2D is unlocked again by then.
  WriteTransforms();
  m_contacts->Collect();
  m_contacts->Deliver();
}

// The order matters: fixtures need their owner's body, attaching or detaching them marks masses as
// outdated, and joints need both bodies in place. Calling it again with nothing changed costs
// little, since each stage skips what is up to date.
void PhysicsWorld::Flush() {
  if (locked()) return;
  m_pending = false;
  for (Rigidbody2D* rb : m_bodies)
    if (!rb->m_body) CreateBody(*rb);
  UpdateColliders();
  // The list may hold a body that is no longer registered: RemoveBody erases it, but detaching its
  // colliders afterwards puts it back through BodyChanged. The search compares addresses without
  // following the pointer, so a destroyed component is passed over.
  for (Rigidbody2D* rb : m_massDirty)
    if (std::find(m_bodies.begin(), m_bodies.end(), rb) != m_bodies.end()) rb->ApplyMassData();
  m_massDirty.clear();
  UpdateJoints();
}

// Compares the transform with the pose last exchanged with it, not with the body's current pose. A
// difference therefore means that something other than physics moved the object. The test is
// exact, which is why the stored values must be read back from the transform itself.
void PhysicsWorld::TeleportIfMoved(Rigidbody2D& rb) {
  b2Body* body = rb.m_body;
  if (!body) return;
  const Transform& t = rb.transform();
  Vec2 pos = t.position().xy();
  float angle = ZAngle(t.rotation());
  if (pos != rb.m_readPosition || angle != rb.m_readAngle) {
    // Moved by game code or carried by a parent: teleport, keeping the velocity.
    float current = body->GetAngle();
    // The body's angle grows past full turns, while the transform's does not. With the body at 730
    // degrees and the transform at 20, the difference of -710 wraps to 10 and the body goes to
    // 740. Setting 20 directly would make a hinge angle jump by two turns.
    float next = current + WrapAngle(angle - current * kRadToDeg) * kDegToRad;
    body->SetTransform(b2Vec2(pos.x, pos.y), next);
    rb.m_readPosition = pos;
    rb.m_readAngle = angle;
    // Setting a transform wakes no neighbours, and a sleeping body does not respond to a static
    // one that has been moved into it.
    if (body->GetType() != b2_dynamicBody) WakeBodiesTouching(*body);
  }
}

// Works on bounding boxes, so it may also wake bodies that are merely close; those fall asleep
// again by themselves. It looks at the place where the body stands now, so call it after the move.
void PhysicsWorld::WakeBodiesTouching(b2Body& moved) {
  struct Waker final : b2QueryCallback {
    b2Body* self = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
      b2Body* other = fixture->GetBody();
      if (other != self && other->GetType() == b2_dynamicBody) other->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = &moved;
  for (b2Fixture* f = moved.GetFixtureList(); f; f = f->GetNext())
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, moved.GetTransform(), child);
      m_world->QueryAABB(&waker, box);
    }
}

void PhysicsWorld::SyncBodiesFromTransforms(float dt) {
  for (Rigidbody2D* rb : m_bodies) {
    b2Body* body = rb->m_body;
    if (!body) continue;
    TeleportIfMoved(*rb);
    // Requested moves are applied after any teleport, so they start from the transform's pose. An
    // axis without a request keeps its current value.
    if (rb->m_movePending || rb->m_rotatePending) {
      b2Vec2 p = body->GetPosition();
      float a = body->GetAngle();
      b2Vec2 targetP = rb->m_movePending ? b2Vec2(rb->m_moveTarget.x, rb->m_moveTarget.y) : p;
      float targetA = rb->m_rotatePending ? a + WrapAngle(rb->m_rotateTarget - a * kRadToDeg) * kDegToRad : a;
      // A kinematic body gets the velocity that covers the way in exactly one step, so it pushes
      // what it meets: 0.5 units at a dt of 0.02 gives 25 units per second. Other body types, or a
      // dt of 0, are placed at the target directly.
      if (body->GetType() == b2_kinematicBody && dt > 0) {
        if (rb->m_movePending) body->SetLinearVelocity((1.0f / dt) * (targetP - p));
        if (rb->m_rotatePending) body->SetAngularVelocity((targetA - a) / dt);
        rb->m_moved = true;
      } else {
        body->SetTransform(targetP, targetA);
      }
      rb->m_movePending = rb->m_rotatePending = false;
    }
  }
}

void PhysicsWorld::WriteTransforms() {
  m_writeOrder.clear();
  for (Rigidbody2D* rb : m_bodies) {
    b2Body* body = rb->m_body;
    // Static and disabled bodies are not moved by the simulation, so their transforms keep what
    // game code gave them.
    if (!body || body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    m_writeOrder.push_back({Depth(rb->transform()), rb});
  }
  // Parents first, so that a child's pose is written against its parent's new pose.
  std::stable_sort(m_writeOrder.begin(), m_writeOrder.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, rb] : m_writeOrder) {
    Transform& t = rb->transform();
    // A sleeping body did not move, and nothing moved its object since the last write:
    // writing the same pose again would only mark the object and its children changed.
    if (!rb->m_body->IsAwake() && rb->m_writtenVersion == t.worldVersion()) continue;
    b2Vec2 p = rb->m_body->GetPosition();
    // Drops whole turns but keeps the sign: 730 becomes 10 and -370 becomes -10.
    float degrees = std::fmod(rb->m_body->GetAngle() * kRadToDeg, 360.0f);
    // Physics knows only x and y; the object's own z is kept.
    t.SetPosition(Vec3(p.x, p.y, t.position().z));
    t.SetRotation(Quat::AngleAxis(degrees, Vec3(0, 0, 1)));
    // Read back instead of copied from the body, because the way through a parent's transform can
    // round. Storing p could make TeleportIfMoved see a move that never happened.
    rb->m_readPosition = t.position().xy();
    rb->m_readAngle = ZAngle(t.rotation());
    rb->m_writtenVersion = t.worldVersion();
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  if (std::find(m_bodies.begin(), m_bodies.end(), &rb) != m_bodies.end()) return;
  // One body per object. A second one never enters m_bodies, so it gets no Box2D body, and
  // removing it later returns early without disturbing the first one's entry.
  auto [it, inserted] = m_bodyByObject.emplace(rb.gameObject(), &rb);
  if (!inserted && it->second != &rb) {
    std::string message = "\"";
    message += rb.gameObject()->Path();
    message += "\" has two Rigidbody2D; the second one is ignored";
    Log::Warning(message);
    return;
  }
  m_bodies.push_back(&rb);
  // Makes UpdateColliders look up the owner of every collider again, since a new body may now be
  // the nearest one above some of them.
  ++m_bodiesChanged;
  if (!locked()) CreateBody(rb);
}

void PhysicsWorld::CreateBody(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  Vec2 pos = t.position().xy();
  float angle = ZAngle(t.rotation());
  b2BodyDef def;
  def.type = ToBox2D(rb.m_bodyType);
  def.position.Set(pos.x, pos.y);
  def.angle = angle * kDegToRad;
  // RemoveBody saves the last velocities in these fields, so a body that is removed and added
  // again starts from them.
  def.linearVelocity.Set(rb.m_velocity.x, rb.m_velocity.y);
  def.angularVelocity = rb.m_angularVelocity * kDegToRad;
  def.linearDamping = rb.m_drag;
  def.angularDamping = rb.m_angularDrag;
  def.gravityScale = rb.m_gravityScale;
  def.fixedRotation = rb.m_freezeRotation;
  def.enabled = rb.m_simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.m_body = m_world->CreateBody(&def);
  // Recording the starting pose keeps TeleportIfMoved from taking the new body for a moved one.
  rb.m_readPosition = pos;
  rb.m_readAngle = angle;
  rb.ApplyMassData();
  m_pending = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  auto it = std::find(m_bodies.begin(), m_bodies.end(), &rb);
  if (it == m_bodies.end()) return;
  if (locked()) {
    Log::Error("A Rigidbody2D was removed during the physics step; it stays until the next change");
    return;
  }
  m_bodies.erase(it);
  ++m_bodiesChanged;
  // Erased before the colliders are attached anew, so that FindOwner passes this body by.
  m_bodyByObject.erase(rb.gameObject());
  std::erase(m_massDirty, &rb);
  if (!rb.m_body) return;
  // Destroying the body would free its fixtures and leave the colliders with dangling pointers.
  // They stay registered and dirty, and the next Flush attaches them to a body further up or to a
  // static one of their own.
  for (Collider2D* c : m_colliders)
    if (c->m_owner == &rb) {
      DetachCollider(*c);
      c->m_dirty = true;
    }
  // Box2D destroys a body's joints along with it, so the components must let go first. They stay
  // registered, and UpdateJoints tries to create them again.
  for (Joint2D* j : m_joints)
    if (j->m_joint && (j->m_jointOwn == rb.m_body || j->m_jointOther == rb.m_body)) DestroyJoint(*j);
  b2Vec2 v = rb.m_body->GetLinearVelocity();
  rb.m_velocity = {v.x, v.y};
  rb.m_angularVelocity = rb.m_body->GetAngularVelocity() * kRadToDeg;
  m_world->DestroyBody(rb.m_body);
  rb.m_body = nullptr;
}

// Box2D recomputes the mass when fixtures come and go, so the component's mass settings must be
// applied again. Each body is listed once, however many of its colliders changed.
void PhysicsWorld::BodyChanged(Rigidbody2D& rb) {
  m_pending = true;
  if (std::find(m_massDirty.begin(), m_massDirty.end(), &rb) == m_massDirty.end()) m_massDirty.push_back(&rb);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
  if (c.m_registered) return;
  c.m_registered = true;
  // Only queued here. The fixtures are made in the next Flush, so it does not matter whether the
  // collider or its body is enabled first.
  c.m_dirty = true;
  m_pending = true;
  m_colliders.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
  if (!c.m_registered) return;
  if (locked()) {
    Log::Error("A Collider2D was removed during the physics step; it stays until the next change");
    return;
  }
  DetachCollider(c);
  c.m_registered = false;
  std::erase(m_colliders, &c);
}

void PhysicsWorld::ForgetCollider(Collider2D& c) { m_contacts->ForgetCollider(c); }

// Finds the nearest registered body, starting at the collider's own object and going up. The
// result may not have its Box2D body yet; AttachCollider checks for that.
Rigidbody2D* PhysicsWorld::FindOwner(const Collider2D& c) const {
  for (const GameObject* o = c.gameObject(); o; o = o->parent()) {
    auto it = m_bodyByObject.find(o);
    if (it != m_bodyByObject.end()) return it->second;
  }
  return nullptr;
}

// A collider without an owner has a static body to itself, and destroying that takes the fixtures
// along. On a shared body just this collider's fixtures go, and the owner's mass is marked.
// Calling it on a detached collider changes nothing.
void PhysicsWorld::DetachCollider(Collider2D& c) {
  if (c.m_ownBody) {
    m_world->DestroyBody(c.m_ownBody);  // ends its contacts, reported after the step
  } else if (c.m_body) {
    for (b2Fixture* f : c.m_fixtures) c.m_body->DestroyFixture(f);
    if (c.m_owner) BodyChanged(*c.m_owner);
  }
  c.m_fixtures.clear();
  c.m_body = c.m_ownBody = nullptr;
  c.m_owner = nullptr;
}

// The collider must be detached beforehand: fixtures are appended to its list and m_ownBody is
// overwritten.
void PhysicsWorld::AttachCollider(Collider2D& c) {
  Rigidbody2D* owner = FindOwner(c);
  // The collider stays dirty and without a body, so a later UpdateColliders tries again.
  if (owner && !owner->m_body) return;  // its body comes first
  const Transform& t = c.transform();
  ColliderPose pose = owner ? RelativePose(t, owner->transform()) : WorldPose(t);
  b2Body* body;
  if (owner) {
    body = owner->m_body;
  } else {
    b2BodyDef def;
    def.position.Set(pose.x, pose.y);
    def.angle = pose.angle * kDegToRad;
    def.userData.pointer = 0;
    body = m_world->CreateBody(&def);
    c.m_ownBody = body;
  }
  c.m_body = body;
  c.m_owner = owner;
  c.m_dirty = false;
  c.m_filterLayer = c.gameObject()->layer();
  // Relative to the owner when there is one, otherwise the world pose. UpdateCollider compares
  // against these values to tell what kind of change took place.
  c.m_relX = pose.x;
  c.m_relY = pose.y;
  c.m_relAngle = pose.angle;
  c.m_scaleX = pose.scaleX;
  c.m_scaleY = pose.scaleY;

  // Box2D clones a shape when it creates the fixture, so these need to live no longer than this
  // call.
  std::vector<std::unique_ptr<b2Shape>> shapes;
  c.BuildShapes(ShapePlacement(t, body->GetTransform()), shapes);
  for (auto& shape : shapes) {
    b2FixtureDef fd;
    fd.shape = shape.get();
    fd.density = std::max(0.0f, c.m_density);
    fd.friction = std::max(0.0f, c.m_friction);
    fd.restitution = std::max(0.0f, c.m_bounciness);
    fd.isSensor = c.m_isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.m_fixtures.push_back(body->CreateFixture(&fd));
  }
  if (owner) BodyChanged(*owner);
}

void PhysicsWorld::UpdateColliders() {
  for (size_t i = 0; i < m_colliders.size(); ++i) {
    Collider2D& c = *m_colliders[i];
    // Cheap test for the usual case. The version numbers change with any movement, so a collider
    // riding on a moving body fails it and goes through UpdateCollider, which finds the relative
    // pose unchanged and keeps the fixtures.
    const bool unchanged = !c.m_dirty && c.m_body && c.m_checkedBodies == m_bodiesChanged &&
                           c.m_checkedVersion == c.transform().worldVersion() &&
                           (!c.m_owner || c.m_checkedOwnerVersion == c.m_owner->transform().worldVersion()) &&
                           c.gameObject()->layer() == c.m_filterLayer;
    if (unchanged) continue;
    UpdateCollider(c);
    c.m_checkedBodies = m_bodiesChanged;
    c.m_checkedVersion = c.transform().worldVersion();
    c.m_checkedOwnerVersion = c.m_owner ? c.m_owner->transform().worldVersion() : 0;
  }
}

// Picks the lightest update that is enough: a full rebuild for new settings or a new owner, a
// refilter for a new layer, and for a new pose either a rebuild or a plain move.
void PhysicsWorld::UpdateCollider(Collider2D& c) {
  Rigidbody2D* owner = FindOwner(c);
  if (c.m_dirty || !c.m_body || owner != c.m_owner) {
    DetachCollider(c);
    AttachCollider(c);
    return;
  }
  if (c.gameObject()->layer() != c.m_filterLayer) {
    c.m_filterLayer = c.gameObject()->layer();
    // Refiltering drops contacts that the new layer forbids; the pair search finds those it newly
    // allows.
    for (b2Fixture* f : c.m_fixtures) f->Refilter();
    RequestPairSearch();
  }
  const Transform& t = c.transform();
  ColliderPose pose = owner ? RelativePose(t, owner->transform()) : WorldPose(t);
  bool scaled = pose.scaleX != c.m_scaleX || pose.scaleY != c.m_scaleY;
  bool moved = pose.x != c.m_relX || pose.y != c.m_relY || pose.angle != c.m_relAngle;
  if (scaled || (moved && owner)) {
    // The shape changed in its body's frame: build it again.
    DetachCollider(c);
    AttachCollider(c);
  } else if (moved) {
    // The static body belongs to this collider alone, so it can be moved whole and its fixtures
    // kept.
    c.m_ownBody->SetTransform(b2Vec2(pose.x, pose.y), pose.angle * kDegToRad);
    WakeBodiesTouching(*c.m_ownBody);
    c.m_relX = pose.x;
    c.m_relY = pose.y;
    c.m_relAngle = pose.angle;
  }
}

// Box2D looks for new pairs at the end of a step unless a fixture was added since
// the last one. A throwaway fixture makes it look at the start of the next step, so
// that a pair let back in touches (and reports) in that step.
void PhysicsWorld::RequestPairSearch() {
  b2CircleShape probe;
  probe.m_radius = 0.01f;
  b2FixtureDef fd;
  fd.shape = &probe;
  fd.isSensor = true;
  // Destroyed at once: the request for a pair search remains, while no step or query ever meets
  // the probe.
  m_ground->DestroyFixture(m_ground->CreateFixture(&fd));
}

void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : m_colliders)
    for (b2Fixture* f : c->m_fixtures) f->Refilter();
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::AddJoint(Joint2D& j) {
  if (j.m_registered) return;
  j.m_registered = true;
  // Forces a fresh connection, at which an automatic connected anchor is taken again.
  j.m_rebuild = true;
  m_pending = true;
  m_joints.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint2D& j) {
  if (!j.m_registered) return;
  if (locked()) {
    Log::Error("A joint was removed during the physics step; it stays until the next change");
    return;
  }
  DestroyJoint(j);
  j.m_registered = false;
  std::erase(m_joints, &j);
}

void PhysicsWorld::DestroyJoint(Joint2D& j) {
  if (!j.m_joint) return;
  m_world->DestroyJoint(j.m_joint);
  j.m_joint = nullptr;
  j.m_jointOwn = j.m_jointOther = nullptr;
}

// Joints that could not be created are tried again at every Flush, for example while a body is
// still to come. Settings are pushed each time, so setters need not reach Box2D themselves.
void PhysicsWorld::UpdateJoints() {
  for (Joint2D* j : m_joints) {
    if (j->m_rebuild) DestroyJoint(*j);
    if (!j->m_joint) CreateJoint(*j);
    if (j->m_joint) j->ApplySettings();
  }
}

void PhysicsWorld::CreateJoint(Joint2D& j) {
  Rigidbody2D* own = j.attachedRigidbody();
  if (!own) {
    // Creation is retried at every Flush, so without the flag this warning would repeat each step.
    if (!j.m_warnedNoBody) {
      std::string message = "The joint on \"";
      message += j.gameObject()->Path();
      message += "\" needs a Rigidbody2D on its object";
      Log::Warning(message);
    }
    j.m_warnedNoBody = true;
    return;
  }
  if (!own->m_body) return;
  Rigidbody2D* connected = j.m_connectedBody.Get();
  // Tells a joint that never had a connected body, which is pinned to the world, from one whose
  // body has died. Without it, the latter would suddenly hang from the ground body.
  if (j.m_connectedWasSet && (!connected || !connected->m_body)) return;  // wait for a live body
  b2Body* other = connected ? connected->m_body : m_ground;
  // A body placed by code since the last step (a wheel put at its axle, then connected)
  // must be where its transform says before the anchors are fixed in its frame.
  TeleportIfMoved(*own);
  if (connected) TeleportIfMoved(*connected);

  Vec3 anchorWorld = j.transform().TransformPoint(Vec3(j.m_anchor));
  b2Vec2 aw(anchorWorld.x, anchorWorld.y);
  b2Vec2 ow;
  // Both anchors start at the same world point, and the connected anchor is stored in the space
  // that its getter promises.
  if (j.m_autoConfigureConnectedAnchor) {
    ow = aw;
    j.m_connectedAnchor = connected ? connected->transform().InverseTransformPoint(anchorWorld).xy() : anchorWorld.xy();
  } else if (connected) {
    Vec3 w = connected->transform().TransformPoint(Vec3(j.m_connectedAnchor));
    ow.Set(w.x, w.y);
  } else {
    ow.Set(j.m_connectedAnchor.x, j.m_connectedAnchor.y);
  }
  // Object space is scaled but a Box2D body frame is not, so anchors go through world space. With
  // the object at (3, 0), unrotated and scaled by 2, anchor (1, 0) lies at world (5, 0) and
  // becomes (2, 0) in the body frame.
  b2Vec2 ownLocal = own->m_body->GetLocalPoint(aw);
  b2Vec2 otherLocal = other->GetLocalPoint(ow);
  Joint2D::Frames frames{own->m_body, other, ownLocal.x, ownLocal.y, otherLocal.x, otherLocal.y};
  j.m_joint = j.Create(*m_world, frames);
  // Remembered so that RemoveBody can find the joints that hang on a body about to be destroyed.
  j.m_jointOwn = own->m_body;
  j.m_jointOther = other;
  j.m_rebuild = false;
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                  bool hitTriggers) {
  float len = direction.Length();
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(len > 0) || !(distance > 0)) return std::nullopt;
  // Colliders added or changed since the last step must have their fixtures before the cast.
  Flush();
  float reach = std::min(distance, kMaxCastDistance);
  Vec2 dir = direction / len;
  b2Vec2 p1(origin.x, origin.y);
  b2Vec2 p2(origin.x + dir.x * reach, origin.y + dir.y * reach);

  struct Callback final : b2RayCastCallback {
    int mask;
    bool triggers;
    b2Fixture* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
      // To Box2D, -1 means that the ray goes on as if this fixture were not there.
      if (!PassesQuery(f, mask, triggers)) return -1;
      if (!best || frac < fraction) {
        best = f;
        point = p;
        normal = n;
        fraction = frac;
      }
      // Cuts the ray off at this hit, so that farther fixtures need not be looked at. Fixtures
      // arrive in no order of distance, hence the running best.
      return frac;
    }
  } cb;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  m_world->RayCast(&cb, p1, p2);
  if (!cb.best) return std::nullopt;
  RaycastHit2D hit;
  hit.point = {cb.point.x, cb.point.y};
  hit.normal = {cb.normal.x, cb.normal.y};
  // The fraction refers to the capped length: with an endless cast, 0.00005 of 100000 is a
  // distance of 5.
  hit.distance = cb.fraction * reach;
  hit.fraction = cb.fraction;
  hit.collider = ColliderOf(cb.best);
  hit.rigidbody = hit.collider->m_owner;
  return hit;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask, bool hitTriggers) {
  Flush();
  struct Callback final : b2QueryCallback {
    b2Vec2 p;
    int mask;
    bool triggers;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      // Returning true continues the query and false ends it, so the result is the first match
      // found, not a nearest or topmost one.
      if (!PassesQuery(f, mask, triggers) || !f->TestPoint(p)) return true;
      found = ColliderOf(f);
      return false;
    }
  } cb;
  cb.p.Set(point.x, point.y);
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  b2AABB box;
  // The small box just gathers candidates; TestPoint then decides on the real shape.
  box.lowerBound = cb.p - b2Vec2(0.001f, 0.001f);
  box.upperBound = cb.p + b2Vec2(0.001f, 0.001f);
  m_world->QueryAABB(&cb, box);
  return cb.found;
}

int PhysicsWorld::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, int layerMask, bool hitTriggers) {
  Flush();
  struct Callback final : b2QueryCallback {
    b2Vec2 p;
    int mask;
    bool triggers;
    std::vector<Collider2D*>* out;
    // Also marks how many entries at the end of `out` are ours. The duplicate check covers just
    // those, so a collider the caller already had in the list is still added and counted.
    int found = 0;
    bool ReportFixture(b2Fixture* f) override {
      if (!PassesQuery(f, mask, triggers) || !f->TestPoint(p)) return true;
      Collider2D* c = ColliderOf(f);
      // A collider cut into several fixtures counts once.
      if (std::find(out->end() - found, out->end(), c) != out->end()) return true;
      out->push_back(c);
      ++found;
      return true;
    }
  } cb;
  cb.p.Set(point.x, point.y);
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.out = &out;
  b2AABB box;
  box.lowerBound = cb.p - b2Vec2(0.001f, 0.001f);
  box.upperBound = cb.p + b2Vec2(0.001f, 0.001f);
  m_world->QueryAABB(&cb, box);
  return cb.found;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, int layerMask, bool hitTriggers) {
  // A zero, negative or NaN radius becomes a point test.
  if (!(radius > 0)) return OverlapPoint(center, layerMask, hitTriggers);
  Flush();
  struct Callback final : b2QueryCallback {
    b2CircleShape circle;
    int mask;
    bool triggers;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!PassesQuery(f, mask, triggers)) return true;
      // The circle is already in world coordinates, so its transform is the identity. The exact
      // test is needed because the query works on boxes: with radius 1, a corner at (0.9, 0.9)
      // from the center lies inside the box but about 1.27 away.
      b2Transform identity;
      identity.SetIdentity();
      const b2Shape* shape = f->GetShape();
      for (int32 i = 0; i < shape->GetChildCount(); ++i)
        if (b2TestOverlap(shape, i, &circle, 0, f->GetBody()->GetTransform(), identity)) {
          found = ColliderOf(f);
          return false;
        }
      return true;
    }
  } cb;
  cb.circle.m_p.Set(center.x, center.y);
  cb.circle.m_radius = radius;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  m_world->QueryAABB(&cb, box);
  return cb.found;
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  if (&a == &b) return;
  m_contacts->SetIgnore(a, b, ignore);
  // Existing contacts are filtered again in the next step; one that is now ignored
  // ends there and reports its exit.
  for (Collider2D* c : {&a, &b}) {
    for (b2Fixture* f : c->m_fixtures) f->Refilter();
    // Box2D does not update contacts between sleeping bodies, so the new filter would not take
    // effect until something woke them.
    if (c->m_body) c->m_body->SetAwake(true);
  }
  // An ignored pair has no contact left to filter again; it has to be found anew.
  if (!ignore) RequestPairSearch();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
  return m_contacts->IsIgnored(a, b);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Warning("IgnoreLayerCollision: layers run from 0 to 31");
    return;
  }
  // The tracker stores whether layers collide, the opposite of `ignore`.
  m_contacts->SetLayerCollision(layerA, layerB, !ignore);
  RefilterAll();
  if (!ignore) RequestPairSearch();
  for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  // Numbers that IgnoreLayerCollision refuses can never have been switched off, so they count as
  // not ignored.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !m_contacts->LayersCollide(layerA, layerB);
}

}  // namespace engine
