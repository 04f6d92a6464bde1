// Keeps the object's animator off while the object is off screen, unless its own behaviour
// runs it.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Animator;
class Registry;
}  // namespace engine

namespace game {

// Marks a behaviour that switches its object's animator on and off itself (a bubble that
// waits to rise, a dandelion that flies when blown): the adventure leaves that animator to it
// instead of pausing it off screen.
class RunsOwnAnimator {
 protected:
  ~RunsOwnAnimator() = default;
};

class AutoAnimatorEnable final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::Animator> m_Animator;

  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

void RegisterAutoAnimatorEnable(engine::Registry& r);

}  // namespace game
