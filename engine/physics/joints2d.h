// Joints between the Rigidbody2D on this object and a connected body (or the
// world when no body is connected). Anchors are in the object's own space
// (scaled); the connected anchor is in the connected body's object space, or a
// world point when nothing is connected. With autoConfigureConnectedAnchor the
// connected anchor is taken, at each connection, where the anchor lies then.
//
// A joint exists while the component is enabled and both bodies are simulated.
// A connected body that is destroyed leaves the joint without effect until
// another body is connected.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Joint2D : public Behaviour {
 public:
  Joint2D() = default;
  ~Joint2D() override = default;

  Rigidbody2D* connectedBody() const { return m_connectedBody.Get(); }
  void SetConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const { return m_anchor; }
  void SetAnchor(Vec2 anchor);
  Vec2 connectedAnchor() const { return m_connectedAnchor; }
  void SetConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return m_autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return m_enableCollision; }
  // The Rigidbody2D this joint belongs to (on its own object).
  Rigidbody2D* attachedRigidbody() const;
  bool isConnected() const { return m_joint != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  struct Frames {
    b2Body* own;
    b2Body* other;       // the connected body or the world's ground
    float ownX, ownY;    // anchor in own body frame
    float otherX, otherY;  // connected anchor in the other body frame
  };
  virtual b2Joint* Create(b2World& world, const Frames& frames) = 0;
  // Pushes the settings that can change without re-creating the joint.
  virtual void ApplySettings() {}
  // The joint must be built again (a setting that Box2D fixes at creation changed).
  void Rebuild();
  b2Joint* joint() const { return m_joint; }

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsComponents();

  WeakRef<Rigidbody2D> m_connectedBody;
  bool m_connectedWasSet = false;  // a body was connected (and may have died since)
  Vec2 m_anchor;
  Vec2 m_connectedAnchor;
  bool m_autoConfigureConnectedAnchor = true;
  bool m_enableCollision = false;

  b2Joint* m_joint = nullptr;
  b2Body* m_jointOwn = nullptr;
  b2Body* m_jointOther = nullptr;
  bool m_registered = false;
  bool m_rebuild = true;
  bool m_warnedNoBody = false;
};

// A wheel on a sprung axis: the connected body is the wheel, free to turn and to
// travel along the suspension axis of this body.
class WheelJoint2D final : public Joint2D {
 public:
  JointSuspension2D suspension() const { return m_suspension; }
  void SetSuspension(JointSuspension2D s);
  bool useMotor() const { return m_useMotor; }
  void SetUseMotor(bool on);
  // motorSpeed: turn of the wheel relative to this body, counter-clockwise positive.
  JointMotor2D motor() const { return m_motor; }
  void SetMotor(JointMotor2D motor);
  float jointTranslation() const;  // along the axis, from the anchor
  float jointSpeed() const;        // degrees per second of the wheel relative to the body

 protected:
  b2Joint* Create(b2World& world, const Frames& frames) override;
  void ApplySettings() override;

 private:
  friend void RegisterPhysicsComponents();
  JointSuspension2D m_suspension;
  bool m_useMotor = false;
  JointMotor2D m_motor;
  float m_builtAngle = 90;
};

// A pin: this body turns about the anchor relative to the connected body. Angles
// are this body's rotation relative to the connected body since the connection.
// Limits given the wrong way round (min above max) are read as the range between
// the two values: door leaves authored as (120, 0) and (-120, 0) then swing open
// in opposite directions and lock shut at (0, 0).
class HingeJoint2D final : public Joint2D {
 public:
  bool useLimits() const { return m_useLimits; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return m_limits; }
  void SetLimits(JointAngleLimits2D limits);
  bool useMotor() const { return m_useMotor; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return m_motor; }
  void SetMotor(JointMotor2D motor);
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second

 protected:
  b2Joint* Create(b2World& world, const Frames& frames) override;
  void ApplySettings() override;

 private:
  friend void RegisterPhysicsComponents();
  bool m_useLimits = false;
  JointAngleLimits2D m_limits;
  bool m_useMotor = false;
  JointMotor2D m_motor;
};

// A spring between the anchors that pulls them towards `distance`. A frequency of
// 0 makes it a rigid rod. Connect and disconnect at run time with SetConnectedBody
// (null hangs it from the world point connectedAnchor) or by disabling it.
class SpringJoint2D final : public Joint2D {
 public:
  // A spring hangs from a chosen point of the connected body (its origin unless
  // set), not from wherever the anchor happens to lie.
  SpringJoint2D() { SetAutoConfigureConnectedAnchor(false); }
  float distance() const { return m_distance; }
  // Distance taken from the anchors' positions at each connection.
  bool autoConfigureDistance() const { return m_autoConfigureDistance; }
  float dampingRatio() const { return m_dampingRatio; }
  void SetDampingRatio(float ratio);
  float frequency() const { return m_frequency; }
  void SetFrequency(float hertz);

 protected:
  b2Joint* Create(b2World& world, const Frames& frames) override;
  void ApplySettings() override;

 private:
  friend void RegisterPhysicsComponents();
  float m_distance = 1;
  bool m_autoConfigureDistance = true;
  float m_dampingRatio = 0;
  float m_frequency = 1;
};

}  // namespace engine
