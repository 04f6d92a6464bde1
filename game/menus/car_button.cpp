/*
 * Answers a tap on a car body with a shake, a sound, the load of the workshop and a new car record
 * in the shared data. The collider's enabled state is the button's only memory of having been
 * tapped, so OnClick tests it first and switches it off last.
 */
#include "game/menus/car_button.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"
#include "game/records/mgr_data.h"

namespace game {

void CarButton::OnClick() {
  engine::Collider2D* collider = gameObject()->GetComponent<engine::Collider2D>();
  if (collider && !collider->enabled()) return;  // already chosen
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenShake(gameObject(), 0);
  if (MgrAudio* audio = Mgr::Audio()) audio->Play(audioName_, false, 1, 1);
  if (MgrLevel* level = Mgr::Level()) level->Load(kWorkshopScene, 1.0f, LoadType::LoadingCacheStreamFadeInAsync);
  // Replaces the car held in the shared data with a new one of this button's body.
  if (MgrData* data = Mgr::Data()) data->car_ = std::make_shared<CarData>(id_);
  if (collider) collider->SetEnabled(false);
}

void RegisterCarButton(engine::Registry& r) {
  r.Register<CarButton>("CarButton").Field("_ID", &CarButton::id_).Field("_AudioName", &CarButton::audioName_);
}

}  // namespace game
