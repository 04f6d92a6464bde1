// A 2D rigid body on the object: moves the object's transform with the simulation.
//
// The body lives while the component is enabled on an active object. Settings may
// be changed at any time and take effect at once. Colliders on this object and on
// children without a body of their own belong to it. Velocities are world units per
// second and degrees per second; torques act in the simulation's radian units.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class Rigidbody2D final : public Behaviour {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override = default;

  RigidbodyType2D bodyType() const { return m_bodyType; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }

  // Out of the simulation (no motion, no contacts) while false; settings are kept.
  bool simulated() const { return m_simulated; }
  void SetSimulated(bool simulated);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // Mass from the colliders' density until a mass is set (authored mass 0 means
  // the same); setting one turns useAutoMass off. Inertia scales with the mass.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return !(m_mass > 0); }
  void SetUseAutoMass(bool useAuto);
  // Centre of mass in the body's frame (object position and z rotation, unscaled).
  Vec2 centerOfMass() const;
  void SetCenterOfMass(Vec2 local);
  // Back to the centre the colliders give.
  void ResetCenterOfMass();
  Vec2 worldCenterOfMass() const;
  float inertia() const;

  float gravityScale() const { return m_gravityScale; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return m_freezeRotation; }
  void SetFreezeRotation(bool freeze);
  float drag() const { return m_drag; }
  void SetDrag(float drag);
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);

  // Pose of the body in the world (the transform follows after each step).
  Vec2 position() const;
  float rotation() const;  // degrees
  // Teleport; the transform follows after the next step.
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);
  // Kinematic bodies travel to the target during the next step (contacts see the
  // motion); other bodies are placed there before the next step.
  void MovePosition(Vec2 p);
  void MoveRotation(float degrees);

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // Force given in the body's own axes.
  void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  Vec2 GetPoint(Vec2 worldPoint) const;            // world → body frame
  Vec2 GetRelativePoint(Vec2 localPoint) const;    // body frame → world

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

  // Internal: the simulated body, null while disabled.
  b2Body* body() const { return m_body; }

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsComponents();

  void ApplyMassData();  // after colliders, type or mass settings change
  void ApplyForce(Vec2 force, Vec2 worldPoint, bool atCenter, ForceMode2D mode);

  // Designer settings.
  RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
  bool m_simulated = true;
  float m_mass = 0;  // 0: from the colliders
  bool m_customCenter = false;
  Vec2 m_centerOfMass;
  float m_gravityScale = 1;
  bool m_freezeRotation = false;
  float m_drag = 0;
  float m_angularDrag = 0.05f;
  Vec2 m_velocity;             // kept while there is no body
  float m_angularVelocity = 0; // degrees per second, kept while there is no body

  // Link to the simulation.
  b2Body* m_body = nullptr;
  Vec2 m_readPosition;   // the object's world pose as read after the last write
  float m_readAngle = 0; // degrees
  uint64_t m_writtenVersion = 0;  // the transform's world version right after the last write
  bool m_hasRead = false;
  bool m_movePending = false, m_rotatePending = false, m_moved = false;
  Vec2 m_moveTarget;
  float m_rotateTarget = 0;
};

}  // namespace engine
