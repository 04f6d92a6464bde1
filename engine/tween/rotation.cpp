/*
 * Picks the end angle of a turn: from 350 to 10 it returns 370.
 */
#include "engine/tween/rotation.h"

#include <cmath>

namespace engine {

float ShortWayEndAngle(float current, float target) {
  float c = std::fmod(current, 360.0f);
  if (c < 0) c += 360.0f;
  if (target - c > 180.0f) return target - 360.0f;
  if (c - target > 180.0f) return target + 360.0f;
  return target;
}

}  // namespace engine
