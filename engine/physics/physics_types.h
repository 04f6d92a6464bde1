// Plain value types of the 2D physics: body kinds, force modes, joint settings,
// contact reports and ray-cast hits. Angles are degrees, lengths world units.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: acts over the next physics step (velocity changes by F·dt/m).
// Impulse: changes the velocity at once (by J/m).
enum class ForceMode2D { Force = 0, Impulse = 1 };

struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2.0f;  // Hz; 0 leaves the wheel free along the axis
  float angle = 90.0f;     // direction of travel in the body's own frame; 90 = the body's up
  bool operator==(const JointSuspension2D&) const = default;
};

struct JointMotor2D {
  float motorSpeed = 0;        // degrees per second
  float maxMotorTorque = 10000;
  bool operator==(const JointMotor2D&) const = default;
};

struct JointAngleLimits2D {
  float min = 0;  // degrees
  float max = 359;
  bool operator==(const JointAngleLimits2D&) const = default;
};

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // points from the other collider towards the receiving one
  float separation = 0;
};

// What a behaviour hears about a contact. Named as game code expects: `collider`,
// `rigidbody` and `gameObject` are the OTHER side (the one that touched us);
// `otherCollider` and `otherRigidbody` are the receiving side. Any of them may be
// null when that side was destroyed before the report went out.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint2D> contacts;
  // Velocity of the other side relative to the receiving side, at first touch for
  // enter reports and after the step for stay and exit reports.
  Vec2 relativeVelocity;
};

struct RaycastHit2D {
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast length (distance, or 100000 for an endless cast)
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for colliders without a body above them
};

// Joint settings as JSON objects: {"dampingRatio": 0.7, "frequency": 7, "angle": 90}.
namespace detail {
std::string ReadFloatFields(const nlohmann::json& j, const std::vector<std::pair<const char*, float*>>& fields);
}

template <>
struct FieldCodec<JointSuspension2D> {
  static std::string Read(JointSuspension2D& out, const nlohmann::json& j, ReadContext&) {
    JointSuspension2D v = out;
    std::string e = detail::ReadFloatFields(
        j, {{"dampingRatio", &v.dampingRatio}, {"frequency", &v.frequency}, {"angle", &v.angle}});
    if (e.empty()) out = v;
    return e;
  }
  static nlohmann::json Write(const JointSuspension2D& v) {
    return {{"dampingRatio", v.dampingRatio}, {"frequency", v.frequency}, {"angle", v.angle}};
  }
  static void Copy(const JointSuspension2D& from, JointSuspension2D& to, const RemapContext&) { to = from; }
};

template <>
struct FieldCodec<JointMotor2D> {
  static std::string Read(JointMotor2D& out, const nlohmann::json& j, ReadContext&) {
    JointMotor2D v = out;
    std::string e = detail::ReadFloatFields(j, {{"motorSpeed", &v.motorSpeed}, {"maxMotorTorque", &v.maxMotorTorque}});
    if (e.empty()) out = v;
    return e;
  }
  static nlohmann::json Write(const JointMotor2D& v) {
    return {{"motorSpeed", v.motorSpeed}, {"maxMotorTorque", v.maxMotorTorque}};
  }
  static void Copy(const JointMotor2D& from, JointMotor2D& to, const RemapContext&) { to = from; }
};

template <>
struct FieldCodec<JointAngleLimits2D> {
  static std::string Read(JointAngleLimits2D& out, const nlohmann::json& j, ReadContext&) {
    JointAngleLimits2D v = out;
    std::string e = detail::ReadFloatFields(j, {{"min", &v.min}, {"max", &v.max}});
    if (e.empty()) out = v;
    return e;
  }
  static nlohmann::json Write(const JointAngleLimits2D& v) { return {{"min", v.min}, {"max", v.max}}; }
  static void Copy(const JointAngleLimits2D& from, JointAngleLimits2D& to, const RemapContext&) { to = from; }
};

}  // namespace engine
