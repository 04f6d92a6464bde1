// Rotation about the screen axis for rotate-to tweens.
#pragma once

namespace engine {

// End angle of a turn from `current` (any value; read in [0, 360)) towards `target`:
// a target more than 180° above the current angle is reached as target − 360°,
// one more than 180° below as target + 360°, any other as the target itself.
float ShortWayEndAngle(float current, float target);

}  // namespace engine
