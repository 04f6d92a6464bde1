// Keeps the object's animator off while the object is off screen.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Animator;
class Registry;
}  // namespace engine

namespace game {

class AutoAnimatorEnable final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::Animator> m_Animator;

  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

void RegisterAutoAnimatorEnable(engine::Registry& r);

}  // namespace game
