// Advances every enabled Animator and SkeletonAnimation once per frame, after the
// frame's updates, by scaled game time (a game paused at time scale 0 holds its poses).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Something the animation system advances.
class AnimationTicker {
 public:
  virtual ~AnimationTicker() = default;
  virtual void Tick(float seconds, int64_t frame) = 0;
};

class AnimationSystem final : public Subsystem {
 public:
  static AnimationSystem& Get();
  static AnimationSystem* Find();

  void AfterUpdate() override;
  void Add(AnimationTicker& ticker);
  void Remove(AnimationTicker& ticker);

 private:
  std::vector<AnimationTicker*> m_tickers;  // null: removed during a pass
  bool m_inPass = false;
};

}  // namespace engine
