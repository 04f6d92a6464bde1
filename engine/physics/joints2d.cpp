/*
 * Builds Box2D wheel, revolute and distance joints from component settings and updates them while
 * they exist. Settings that Box2D fixes at creation go through Rebuild, which flags the joint and
 * tells the world; motor, limit and spring values are merely stored until ApplySettings copies
 * them over. ApplySettings uses joint() unchecked, so Create must have succeeded first. Angles and
 * angular speeds are in degrees here and in radians in Box2D.
 */
#include "engine/physics/joints2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

// Box2D does not wake bodies when a spring's stiffness, damping or length changes, and sleeping
// bodies would not react to the new values.
void WakeBoth(b2Joint* j) {
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

}  // namespace

// ---------------------------------------------------------------- Joint2D

void Joint2D::OnEnable() {
  // Once true it stays true here, so a joint whose connected body has since been destroyed differs
  // from one that never had any.
  m_connectedWasSet = m_connectedWasSet || m_connectedBody.Get() != nullptr;
  PhysicsWorld::Get().AddJoint(*this);
}

void Joint2D::OnDisable() {
  // Find may give null, and then there is nothing to leave; the same test lets setters run without
  // a world.
  if (auto* world = PhysicsWorld::Find()) world->RemoveJoint(*this);
}

void Joint2D::Rebuild() {
  m_rebuild = true;
  if (auto* world = PhysicsWorld::Find()) world->MarkPending();
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  // Both halves matter. After the connected body is destroyed, passing null matches the empty
  // reference, but m_connectedWasSet is still true, so the call goes on and clears it.
  if (body == m_connectedBody.Get() && m_connectedWasSet == (body != nullptr)) return;
  m_connectedBody = body;
  m_connectedWasSet = body != nullptr;
  Rebuild();
  // Joining at once lets the caller read the joint in the same frame.
  if (auto* world = PhysicsWorld::Find(); world && m_registered && !world->locked()) world->Flush();
}

void Joint2D::SetAnchor(Vec2 anchor) {
  m_anchor = anchor;
  Rebuild();
}

void Joint2D::SetConnectedAnchor(Vec2 anchor) {
  m_connectedAnchor = anchor;
  // A hand-set anchor switches the automatic one off.
  m_autoConfigureConnectedAnchor = false;
  Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
  m_autoConfigureConnectedAnchor = on;
  Rebuild();
}

// Looks on this object alone, not above it, and treats a disabled body as none.
Rigidbody2D* Joint2D::attachedRigidbody() const {
  auto* rb = gameObject()->GetComponent<Rigidbody2D>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

// ---------------------------------------------------------------- WheelJoint2D

void WheelJoint2D::SetSuspension(JointSuspension2D s) {
  m_suspension = s;
  if (s.angle != m_builtAngle) Rebuild();  // the axis is fixed when Box2D builds the joint
}

void WheelJoint2D::SetUseMotor(bool on) { m_useMotor = on; }
void WheelJoint2D::SetMotor(JointMotor2D motor) { m_motor = motor; }

float WheelJoint2D::jointTranslation() const {
  return joint() ? static_cast<b2WheelJoint*>(joint())->GetJointTranslation() : 0;
}

float WheelJoint2D::jointSpeed() const {
  return joint() ? static_cast<b2WheelJoint*>(joint())->GetJointAngularSpeed() * kRadToDeg : 0;
}

b2Joint* WheelJoint2D::Create(b2World& world, const Frames& f) {
  b2WheelJointDef def;
  def.bodyA = f.own;
  def.bodyB = f.other;
  def.localAnchorA.Set(f.ownX, f.ownY);
  def.localAnchorB.Set(f.otherX, f.otherY);
  float a = m_suspension.angle * kDegToRad;
  // The axis is in the own body's frame and turns with it: an angle of 90 gives (0, 1), travel
  // along that body's y axis.
  def.localAxisA.Set(std::cos(a), std::sin(a));
  def.collideConnected = enableCollision();
  m_builtAngle = m_suspension.angle;
  return world.CreateJoint(&def);
}

void WheelJoint2D::ApplySettings() {
  auto* j = static_cast<b2WheelJoint*>(joint());
  // A frequency of 0 or less leaves both at zero, which means no spring force.
  float stiffness = 0, damping = 0;
  if (m_suspension.frequency > 0)
    b2LinearStiffness(stiffness, damping, m_suspension.frequency, std::max(0.0f, m_suspension.dampingRatio),
                      j->GetBodyA(), j->GetBodyB());
  // The values depend on both masses, so they are worked out on each call: masses of 2 and 2 count
  // as 1, and 1 Hz then gives a stiffness of about 39.5. Writing only on a change lets resting
  // bodies sleep.
  if (stiffness != j->GetStiffness() || damping != j->GetDamping()) {
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    WakeBoth(j);
  }
  j->EnableMotor(m_useMotor);
  j->SetMotorSpeed(m_motor.motorSpeed * kDegToRad);
  j->SetMaxMotorTorque(std::max(0.0f, m_motor.maxMotorTorque));
}

// ---------------------------------------------------------------- HingeJoint2D

void HingeJoint2D::SetUseLimits(bool on) { m_useLimits = on; }
void HingeJoint2D::SetLimits(JointAngleLimits2D limits) { m_limits = limits; }
void HingeJoint2D::SetUseMotor(bool on) { m_useMotor = on; }
void HingeJoint2D::SetMotor(JointMotor2D motor) { m_motor = motor; }

float HingeJoint2D::jointAngle() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() * kRadToDeg : 0;
}

float HingeJoint2D::jointSpeed() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointSpeed() * kRadToDeg : 0;
}

b2Joint* HingeJoint2D::Create(b2World& world, const Frames& f) {
  // Body A is the connected side so that angles are this body's turn relative to it.
  b2RevoluteJointDef def;
  def.bodyA = f.other;
  def.bodyB = f.own;
  def.localAnchorA.Set(f.otherX, f.otherY);
  def.localAnchorB.Set(f.ownX, f.ownY);
  // Makes the pose at creation read as angle 0, so limits count from there: own at 30 degrees and
  // other at 10 give a reference of 20. A rebuild sets the zero anew.
  def.referenceAngle = f.own->GetAngle() - f.other->GetAngle();
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void HingeJoint2D::ApplySettings() {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  // Box2D aborts on lower > upper; the door content authors some limits that way
  // round and means the range between them (see the class comment).
  float lo = std::min(m_limits.min, m_limits.max) * kDegToRad;
  // Authored limits of 90 to 0 become 0 to 90. If either is not finite, the joint keeps the limits
  // it had.
  float hi = std::max(m_limits.min, m_limits.max) * kDegToRad;
  if (std::isfinite(lo) && std::isfinite(hi)) j->SetLimits(lo, hi);
  j->EnableLimit(m_useLimits);
  j->EnableMotor(m_useMotor);
  j->SetMotorSpeed(m_motor.motorSpeed * kDegToRad);
  j->SetMaxMotorTorque(std::max(0.0f, m_motor.maxMotorTorque));
}

// ---------------------------------------------------------------- SpringJoint2D

void SpringJoint2D::SetDampingRatio(float ratio) { m_dampingRatio = ratio; }
void SpringJoint2D::SetFrequency(float hertz) { m_frequency = hertz; }

b2Joint* SpringJoint2D::Create(b2World& world, const Frames& f) {
  b2DistanceJointDef def;
  def.bodyA = f.own;
  def.bodyB = f.other;
  def.localAnchorA.Set(f.ownX, f.ownY);
  def.localAnchorB.Set(f.otherX, f.otherY);
  if (m_autoConfigureDistance) {
    b2Vec2 pa = f.own->GetWorldPoint(def.localAnchorA);
    b2Vec2 pb = f.other->GetWorldPoint(def.localAnchorB);
    // Stored in the member because ApplySettings reads it as the rest length; with the option on,
    // each rebuild measures it again from the current pose.
    m_distance = b2Distance(pa, pb);
  }
  // Box2D needs a length above zero, so anchors at the same spot get the slop instead.
  def.length = std::max(m_distance, b2_linearSlop);
  def.minLength = def.length;
  def.maxLength = def.length;
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void SpringJoint2D::ApplySettings() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  // Has the same floor as Create. Without it a distance of 0 would differ from the joint's length
  // on every call and keep waking the bodies.
  float length = std::max(m_distance, b2_linearSlop);
  if (j->GetLength() != length) {
    j->SetLength(length);
    WakeBoth(j);
  }
  float stiffness = 0, damping = 0;
  if (m_frequency > 0) {
    b2LinearStiffness(stiffness, damping, m_frequency, std::max(0.0f, m_dampingRatio), j->GetBodyA(), j->GetBodyB());
    // A spring stretches both ways from its rest length.
    j->SetMinLength(0);
    // Box2D applies the spring only while the minimum is below the maximum; Create sets them
    // equal, so they are opened up here.
    j->SetMaxLength(FLT_MAX);
  } else {
    j->SetMinLength(length);  // a rigid rod
    j->SetMaxLength(length);
  }
  if (stiffness != j->GetStiffness() || damping != j->GetDamping()) {
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    WakeBoth(j);
  }
}

}  // namespace engine
