#include "game/core/animator_while_visible.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace game {

void AutoAnimatorEnable::Start() {
  m_Animator = gameObject()->GetComponent<engine::Animator>();
  // Added to an object already in view, it has missed the becoming-visible it waits for.
  auto* renderer = gameObject()->GetComponent<engine::Renderer>();
  if (auto* animator = m_Animator.Get()) animator->SetEnabled(renderer && renderer->isVisible());
}

void AutoAnimatorEnable::OnBecameVisible() {
  if (auto* animator = m_Animator.Get()) animator->SetEnabled(true);
}

void AutoAnimatorEnable::OnBecameInvisible() {
  if (auto* animator = m_Animator.Get()) animator->SetEnabled(false);
}

void RegisterAutoAnimatorEnable(engine::Registry& r) {
  r.Register<AutoAnimatorEnable>("AutoAnimatorEnable");
}

}  // namespace game
