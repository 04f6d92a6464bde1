/*
 * Keeps a rigid body's settings in the component and mirrors them into a Box2D body while one
 * exists. Setters store the value first and then pass it on, so settings survive while there is no
 * body; getters of simulated state prefer the live body and fall back to stored values or the
 * transform. Enabling and disabling hand the component to PhysicsWorld and take it back. Whatever
 * affects mass ends in ApplyMassData, and code that depends on mass first lets the world finish
 * pending colliders. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Floor for a mass set by hand: SetMass(0.00001) stores 0.0001. The stored value must stay above
// 0, because 0 stands for mass taken from the colliders.
constexpr float kMinMass = 1e-4f;

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Colliders added this frame give the body its mass before it is used.
void Settle() {
  // Find rather than Get, so that merely reading a mass does not create a world.
  if (auto* world = PhysicsWorld::Find()) world->FlushIfPending();
}

}  // namespace

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

// Uses Find where OnEnable uses Get: disabling must not create a world just to leave it.
void Rigidbody2D::OnDisable() {
  if (auto* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == m_bodyType) return;
  m_bodyType = type;
  if (!m_body) return;
  m_body->SetType(ToBox2D(type));
  // Box2D recomputes mass from the fixtures when the type changes, so a mass or centre set by hand
  // has to be put back.
  ApplyMassData();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  m_simulated = simulated;
  if (m_body && m_body->IsEnabled() != simulated) m_body->SetEnabled(simulated);
}

Vec2 Rigidbody2D::velocity() const {
  if (!m_body) return m_velocity;
  b2Vec2 v = m_body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!Finite(v)) return;
  m_velocity = v;
  // Box2D wakes a sleeping body for a non-zero velocity only; setting zero leaves it asleep.
  if (m_body) m_body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  return m_body ? m_body->GetAngularVelocity() * kRadToDeg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  m_angularVelocity = degreesPerSecond;
  if (m_body) m_body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

float Rigidbody2D::mass() const {
  Settle();
  if (m_body && m_body->GetType() == b2_dynamicBody) return m_body->GetMass();
  // Box2D reports mass 0 for static and kinematic bodies, so the set mass is given instead, or 1
  // when none is set.
  return m_mass > 0 ? m_mass : 1;
}

void Rigidbody2D::SetMass(float mass) {
  // Written as !(mass > 0) so that NaN is refused too; mass <= 0 would let it through.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody2D mass must be above 0");
    return;
  }
  m_mass = std::max(mass, kMinMass);
  ApplyMassData();
}

void Rigidbody2D::SetUseAutoMass(bool useAuto) {
  if (useAuto == useAutoMass()) return;
  // Turning auto off freezes the current mass: if the colliders give 2.5, m_mass becomes 2.5.
  // mass() runs before the assignment, while the automatic value still applies.
  m_mass = useAuto ? 0 : mass();
  ApplyMassData();
}

Vec2 Rigidbody2D::centerOfMass() const {
  Settle();
  // Box2D holds no custom centre for a body that is not dynamic, so the stored one is returned for
  // it.
  if (!m_body || (m_body->GetType() != b2_dynamicBody && m_customCenter)) return m_centerOfMass;
  b2Vec2 c = m_body->GetLocalCenter();
  return {c.x, c.y};
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
  if (!Finite(local)) return;
  m_customCenter = true;
  m_centerOfMass = local;
  ApplyMassData();
}

void Rigidbody2D::ResetCenterOfMass() {
  // Only the flag is cleared; m_centerOfMass keeps its last value but is no longer applied to the
  // body.
  m_customCenter = false;
  ApplyMassData();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  Settle();
  if (!m_body) return GetRelativePoint(m_centerOfMass);
  b2Vec2 c = m_body->GetWorldCenter();
  return {c.x, c.y};
}

float Rigidbody2D::inertia() const {
  Settle();
  // Box2D gives inertia about the body's origin; taking off mass times squared distance moves it
  // to the centre of mass. With mass 2, centre (3, 0) and inertia 20 the result is 20 - 18 = 2.
  return m_body ? m_body->GetInertia() - m_body->GetMass() * b2Dot(m_body->GetLocalCenter(), m_body->GetLocalCenter())
                : 0;
}

void Rigidbody2D::SetGravityScale(float scale) {
  m_gravityScale = scale;
  if (m_body) {
    m_body->SetGravityScale(scale);
    // A sleeping body is not integrated, so without waking it the new gravity would have no effect
    // yet.
    m_body->SetAwake(true);
  }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  if (freeze == m_freezeRotation) return;
  m_freezeRotation = freeze;
  if (!m_body) return;
  m_body->SetFixedRotation(freeze);  // resets the mass data
  ApplyMassData();
  m_body->SetAwake(true);
}

void Rigidbody2D::SetDrag(float drag) {
  // The argument order matters for NaN: std::max returns its first argument when the comparison
  // fails, so NaN becomes 0, as negative values do.
  m_drag = std::max(0.0f, drag);
  if (m_body) m_body->SetLinearDamping(m_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  m_angularDrag = std::max(0.0f, drag);
  if (m_body) m_body->SetAngularDamping(m_angularDrag);
}

Vec2 Rigidbody2D::position() const {
  if (!m_body) return gameObject()->transform().position().xy();
  b2Vec2 p = m_body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (!m_body) return gameObject()->transform().eulerAngles().z;
  return m_body->GetAngle() * kRadToDeg;
}

void Rigidbody2D::SetPosition(Vec2 p) {
  if (!Finite(p)) return;
  if (!m_body) {
    Transform& t = gameObject()->transform();
    // The object's z is carried over, since physics moves objects in x and y only.
    t.SetPosition(Vec3(p.x, p.y, t.position().z));
    return;
  }
  m_body->SetTransform(b2Vec2(p.x, p.y), m_body->GetAngle());
  // SetTransform does not wake a body, and one left asleep could hang in the air at its new place.
  m_body->SetAwake(true);
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!m_body) {
    gameObject()->transform().SetRotation(Quat::AngleAxis(degrees, Vec3(0, 0, 1)));
    return;
  }
  m_body->SetTransform(m_body->GetPosition(), degrees * kDegToRad);
  m_body->SetAwake(true);
}

// Only records the target; the body does not move here. A second call before the target is used
// replaces the first.
void Rigidbody2D::MovePosition(Vec2 p) {
  if (!Finite(p)) return;
  m_moveTarget = p;
  m_movePending = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  m_rotateTarget = degrees;
  m_rotatePending = true;
}

void Rigidbody2D::ApplyForce(Vec2 force, Vec2 worldPoint, bool atCenter, ForceMode2D mode) {
  // Pending colliders come first, because they can shift the centre of mass the force is applied
  // at.
  Settle();
  if (!m_body || m_body->GetType() != b2_dynamicBody || !Finite(force)) return;
  b2Vec2 f(force.x, force.y);
  b2Vec2 p = atCenter ? m_body->GetWorldCenter() : b2Vec2(worldPoint.x, worldPoint.y);
  // An impulse changes velocity at once, while a force accumulates and acts over the next step.
  // Both wake the body, and both add spin when the point is off the centre.
  if (mode == ForceMode2D::Impulse)
    m_body->ApplyLinearImpulse(f, p, true);
  else
    m_body->ApplyForce(f, p, true);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) { ApplyForce(force, {}, true, mode); }

void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
  if (!m_body) return;
  // Rotates without translating: on a body turned 90 degrees, (1, 0) becomes (0, 1).
  b2Vec2 w = m_body->GetWorldVector(b2Vec2(force.x, force.y));
  ApplyForce({w.x, w.y}, {}, true, mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!Finite(worldPoint)) return;
  ApplyForce(force, worldPoint, false, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  Settle();
  if (!m_body || m_body->GetType() != b2_dynamicBody || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Impulse)
    m_body->ApplyAngularImpulse(torque, true);
  else
    m_body->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::GetPoint(Vec2 worldPoint) const {
  if (!m_body) return gameObject()->transform().InverseTransformPoint(Vec3(worldPoint)).xy();
  b2Vec2 p = m_body->GetLocalPoint(b2Vec2(worldPoint.x, worldPoint.y));
  return {p.x, p.y};
}

Vec2 Rigidbody2D::GetRelativePoint(Vec2 localPoint) const {
  if (!m_body) return gameObject()->transform().TransformPoint(Vec3(localPoint)).xy();
  b2Vec2 p = m_body->GetWorldPoint(b2Vec2(localPoint.x, localPoint.y));
  return {p.x, p.y};
}

bool Rigidbody2D::IsAwake() const { return m_body && m_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (m_body) m_body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  // Box2D also zeroes the velocities and accumulated forces of a body put to sleep, so waking it
  // does not resume the old motion.
  if (m_body) m_body->SetAwake(false);
}

void Rigidbody2D::ApplyMassData() {
  if (!m_body || m_body->GetType() != b2_dynamicBody) return;
  // Box2D does not allow mass changes during its step, so the body is handed to the world for
  // later.
  if (auto* world = PhysicsWorld::Find(); world && world->locked()) {
    world->BodyChanged(*this);  // applied after the step
    return;
  }
  // Starting from the colliders' values keeps repeated calls from scaling an already scaled
  // inertia.
  m_body->ResetMassData();  // what the colliders give
  b2MassData md;
  m_body->GetMassData(&md);
  float autoMass = md.mass;
  float centerInertia = md.I - md.mass * b2Dot(md.center, md.center);
  float mass = m_mass > 0 ? m_mass : autoMass;
  if (autoMass > 0) centerInertia *= mass / autoMass;
  b2Vec2 center = m_customCenter ? b2Vec2(m_centerOfMass.x, m_centerOfMass.y) : md.center;
  md.mass = mass;
  md.center = center;
  // Box2D refuses an inertia that rounds to nothing about the centre.
  float arm = mass * b2Dot(center, center);
  // The threshold grows with the arm, because Box2D subtracts the arm again and a small remainder
  // would be lost to float rounding. Zero means torque does not turn the body, which is also the
  // result under frozen rotation.
  md.I = centerInertia > 1e-5f * (1 + arm) ? centerInertia + arm : 0;
  m_body->SetMassData(&md);
}

}  // namespace engine
