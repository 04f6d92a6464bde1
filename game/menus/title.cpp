/*
 * Runs the title screen. Start shows the title for the language, starts the music and the driving
 * animation, and schedules ArmPlayButton; a tap then reaches OnPlay, which asks for the garage
 * scene. Independently of this, FixedUpdate keeps two background pages moving ahead of the car.
 */
#include "game/menus/title.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"
#include "game/menus/menus_util.h"

namespace game {

void Title::Start() {
  TimedCalls* tool = Mgr::Tool();
  if (ShowsChinese()) {
    SetActiveIfAny(title_CN_.Get(), true);
    SetActiveIfAny(title_EN_.Get(), false);
    // The delayed calls run 1 and 1.5 seconds later, when the scene may have gone, so they hold
    // weak references to the two objects and not the component.
    engine::WeakRef<engine::GameObject> second = title_CN2_, shadow = shadow_;
    if (tool) {
      tool->YieldMethod(1.0f, [second] { SetActiveIfAny(second.Get(), true); });
      tool->YieldMethod(1.5f, [shadow] { SetActiveIfAny(shadow.Get(), true); });
    }
  } else {
    SetActiveIfAny(title_CN_.Get(), false);
    SetActiveIfAny(title_EN_.Get(), true);
  }
  if (MgrAudio* audio = Mgr::Audio())
    if (engine::AudioSource* music = audio->Play("index_loop5_kids-having-a-good-time", true, 1, 1)) music->music = true;
  if (engine::Animator* dino = dino_.Get()) dino->SetBool("IsDriving", true);

  engine::WeakRef<Title> self = this;
  // The button gets its click handler only through this delayed call, so taps before kPlayDelay
  // has passed do not reach OnPlay.
  if (tool)
    tool->YieldMethod(kPlayDelay, [self] {
      if (Title* title = self.Get()) title->ArmPlayButton();
    });
}

void Title::ArmPlayButton() {
  engine::GameObject* play = play_.Get();
  if (!play) {
    engine::Log::Warning("Title: _Play is not set.");
    return;
  }
  engine::UIButton* button = play->GetComponent<engine::UIButton>();
  // The play object may come without a button component; one is added then.
  if (!button) button = play->AddComponent<engine::UIButton>();
  engine::WeakRef<Title> self = this;
  button->AddOnClick([self] {
    if (Title* title = self.Get()) title->OnPlay();
  });
}

void Title::OnPlay() {
  engine::GameObject* play = play_.Get();
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("index_truck_press", false, 1, 1);
  // The pulse stops before the shake.
  engine::UITweener::Remove<engine::TweenScale>(play);
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenShake(play, 0);
  if (MgrLevel* level = Mgr::Level()) level->Load(kGarageScene, 0.5f, LoadType::LoadingCacheStreamFadeInAsync);
  // The handlers are cleared once the load has been requested, so a second tap cannot run OnPlay
  // again.
  if (play)
    if (engine::UIButton* button = play->GetComponent<engine::UIButton>()) button->ClearOnClick();
}

void Title::FixedUpdate() {
  engine::GameObject* car = car_.Get();
  if (!car) return;
  const float carX = car->transform().position().x;
  // Each page is tested on its own. One that has fallen more than kLeapDistance behind the car
  // jumps forward by kLeapStep from where it stands, which keeps its spacing to the other page a
  // matter of whole steps. The jump also sets y and z to 0, so any other height or depth given to
  // a page is lost.
  for (engine::GameObject* page : {page1_.Get(), page2_.Get()}) {
    if (!page) continue;
    const float x = page->transform().position().x;
    if (carX - x > kLeapDistance) page->transform().SetPosition({x + kLeapStep, 0, 0});
  }
}

void RegisterTitle(engine::Registry& r) {
  r.Register<Title, MgrScene>("Title")
      .Field("_Page1", &Title::page1_)
      .Field("_Page2", &Title::page2_)
      .Field("_Car", &Title::car_)
      .Field("_Play", &Title::play_)
      .Field("_Dino", &Title::dino_)
      .Field("_Title_EN", &Title::title_EN_)
      .Field("_Title_CN", &Title::title_CN_)
      .Field("_Title_CN2", &Title::title_CN2_)
      .Field("_Shadow", &Title::shadow_);
}

}  // namespace game
