// Poses of objects as the 2D physics sees them: position x, y and the rotation
// about z, computed from the local values alone so that an unchanged hierarchy
// always gives bit-identical numbers.
#pragma once

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

// Rotation about z in degrees.
inline float ZAngle(Quat q) {
  if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) return 2.0f * std::atan2(q.z, q.w) * kRadToDeg;
  return q.EulerAngles().z;
}

struct ColliderPose {
  float x = 0, y = 0, angle = 0;  // degrees
  float scaleX = 1, scaleY = 1;
};

inline ColliderPose WorldPose(const Transform& t) {
  Vec3 p = t.position();
  Vec3 s = t.lossyScale();
  return {p.x, p.y, ZAngle(t.rotation()), s.x, s.y};
}

// `t` relative to its ancestor `body` (body's own scale included in the scale).
inline ColliderPose RelativePose(const Transform& t, const Transform& body) {
  if (&t == &body) {
    Vec3 s = body.lossyScale();
    return {0, 0, 0, s.x, s.y};
  }
  Vec3 p;
  Quat q;
  Vec3 s = Vec3::One();
  for (const Transform* c = &t; c && c != &body; c = c->parent()) {
    p = c->localRotation() * Vec3::Scale(c->localScale(), p) + c->localPosition();
    q = c->localRotation() * q;
    s = Vec3::Scale(c->localScale(), s);
  }
  Vec3 bs = body.lossyScale();
  return {p.x, p.y, ZAngle(q), s.x * bs.x, s.y * bs.y};
}

}  // namespace engine
