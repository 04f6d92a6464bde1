#include "engine/app/frame_pacing.h"

namespace engine {

std::chrono::nanoseconds UntilNextTick(std::chrono::nanoseconds elapsed, int fps) {
  if (fps <= 0) return std::chrono::nanoseconds{0};
  // Ticks fall at whole nanoseconds k * 1e9 / fps, so that rounding never drifts the grid.
  const long long ns = elapsed.count() < 0 ? 0 : elapsed.count();
  const long long next = ns * fps / 1'000'000'000LL + 1;
  return std::chrono::nanoseconds{next * 1'000'000'000LL / fps - ns};
}

}  // namespace engine
