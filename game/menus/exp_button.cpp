/*
 * Gathers the button's sprites at the start; an accepted tap raises them, shakes the button and
 * loads the adventure's scene. The buttons share one lock, canChoose_ on the scene's
 * AdventureChoice: the accepted tap clears it, and later taps on any of them return at once.
 */
#include "game/menus/exp_button.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"
#include "game/menus/adventure_choice.h"

namespace game {

void ExpButton::Start() {
  m_Sprites.clear();
  for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
    m_Sprites.emplace_back(r);
}

void ExpButton::OnClick() {
  // With a scene controller of another type the cast gives null, and the tap is ignored.
  AdventureChoice* scene = dynamic_cast<AdventureChoice*>(Mgr::Scene());
  if (!scene || !scene->canChoose_) return;
  // All sprites rise by the same amount, which keeps their order within the button: 3 and 5 become
  // 53 and 55.
  for (auto& ref : m_Sprites)
    if (engine::SpriteRenderer* r = ref.Get()) r->sortingOrder += kRaise;
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("touch_blinking", false, 1, 1);
  engine::GameObject* parent = gameObject()->parent();
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenShake(parent ? parent : gameObject(), 0);
  if (MgrLevel* level = Mgr::Level()) level->Load(expName_, 1.0f, LoadType::LoadingCacheStreamFadeAsync);
  for (engine::Collider2D* c : gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(false);
  scene->canChoose_ = false;
}

void RegisterExpButton(engine::Registry& r) {
  r.Register<ExpButton>("ExpButton")
      .Field("_ExpName", &ExpButton::expName_)
      .State("m_Sprites", [](const ExpButton& b) { return static_cast<int>(b.m_Sprites.size()); });
}

}  // namespace game
