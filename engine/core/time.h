// Game time of the current frame. Scaled values stop when timeScale is 0;
// unscaled values always follow the real frame time.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;  // one physics step, seconds of game time
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // a stalled frame is cut to this

  float deltaTime = 0;          // scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // scaled seconds since start, at the beginning of this frame
  double unscaledTime = 0;      // real seconds since start
  double fixedTime = 0;         // scaled time of the current or last fixed step
  float fixedDeltaTime = kFixedDeltaTime;
  float timeScale = 1;
  int64_t frameCount = 0;       // frames begun so far
  int targetFrameRate = -1;     // -1: the platform's default
  bool inFixedStep = false;
};

}  // namespace engine
