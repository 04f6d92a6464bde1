// After a wrong answer the number gate stays shut for a while: a child tapping at random
// then gets at most four tries a minute, each passing one time in nine.
#pragma once

#include <limits>

namespace game {

class GateLock final {
 public:
  static constexpr double kLockSeconds = 15;

  // `now` and the lock's times are seconds of one clock (the run's real time).
  bool Locked(double now) const { return now < m_until; }
  void Lock(double now) { m_until = now + kLockSeconds; }

 private:
  double m_until = -std::numeric_limits<double>::infinity();
};

}  // namespace game
