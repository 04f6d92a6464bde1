#include "engine/core/math.h"

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  float len = axis.Length();
  if (len <= 0) return {};
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  Quat qx = AngleAxis(d.x, {1, 0, 0});
  Quat qy = AngleAxis(d.y, {0, 1, 0});
  Quat qz = AngleAxis(d.z, {0, 0, 1});
  return qy * qx * qz;
}

Quat Quat::Normalized() const {
  // No turn (most of a 2D game's objects): the division below would give the same.
  if (x == 0 && y == 0 && z == 0 && (w == 1 || w == -1)) return *this;
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n <= 0) return {};
  return {x / n, y / n, z / n, w / n};
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of qy * qx * qz: the rotation matrix is Ry * Rx * Rz.
  float m12 = 2 * (y * z - w * x);  // row 1, column 2 = -sin(x)
  float sx = Clamp(-m12, -1.0f, 1.0f);
  float ax, ay, az;
  if (std::fabs(sx) < 0.9999f) {
    ax = std::asin(sx);
    ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    // Gimbal lock: fold y into z.
    ax = sx > 0 ? kPi / 2 : -kPi / 2;
    ay = 0;
    az = std::atan2(-2 * (x * y - w * z), 1 - 2 * (y * y + z * z));
  }
  return {Wrap360(ax * kRadToDeg), Wrap360(ay * kRadToDeg), Wrap360(az * kRadToDeg)};
}

float WrapAngle(float degrees) {
  float a = Wrap360(degrees);
  return a > 180.0f ? a - 360.0f : a;
}

}  // namespace engine
