#include "game/menus/title.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/app.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_tool.h"
#include "game/menus/menus_util.h"

namespace game {

void Title::Start() {
  MgrTool* tool = App::MgrTool();
  if (ShowsChinese()) {
    SetActiveIfAny(_Title_CN.Get(), true);
    SetActiveIfAny(_Title_EN.Get(), false);
    engine::WeakRef<engine::GameObject> second = _Title_CN2, shadow = _Shadow;
    if (tool) {
      tool->YieldMethod(1.0f, [second] { SetActiveIfAny(second.Get(), true); });
      tool->YieldMethod(1.5f, [shadow] { SetActiveIfAny(shadow.Get(), true); });
    }
  } else {
    SetActiveIfAny(_Title_CN.Get(), false);
    SetActiveIfAny(_Title_EN.Get(), true);
  }
  if (MgrAudio* audio = App::MgrAudio())
    if (engine::AudioSource* music = audio->Play("index_loop5_kids-having-a-good-time", true, 1, 1)) music->music = true;
  if (engine::Animator* dino = _Dino.Get()) dino->SetBool("IsDriving", true);

  engine::WeakRef<Title> self = this;
  if (tool)
    tool->YieldMethod(kPlayDelay, [self] {
      if (Title* title = self.Get()) title->ArmPlayButton();
    });
}

void Title::ArmPlayButton() {
  engine::GameObject* play = _Play.Get();
  if (!play) {
    App::LogWarning("Title: _Play is not set.");
    return;
  }
  engine::UIButton* button = play->GetComponent<engine::UIButton>();
  if (!button) button = play->AddComponent<engine::UIButton>();
  engine::WeakRef<Title> self = this;
  button->AddOnClick([self] {
    if (Title* title = self.Get()) title->OnPlay();
  });
}

void Title::OnPlay() {
  engine::GameObject* play = _Play.Get();
  if (MgrAudio* audio = App::MgrAudio()) audio->Play("index_truck_press", false, 1, 1);
  // The pulse stops before the shake.
  engine::UITweener::Remove<engine::TweenScale>(play);
  if (MgrTool* tool = App::MgrTool()) tool->TweenShake(play, 0);
  if (MgrLevel* level = App::MgrLevel()) level->Load("newcar", 0.5f, LoadType::LoadingCacheStreamFadeInAsync);
  if (play)
    if (engine::UIButton* button = play->GetComponent<engine::UIButton>()) button->ClearOnClick();
}

void Title::FixedUpdate() {
  engine::GameObject* car = _Car.Get();
  if (!car) return;
  const float carX = car->transform().position().x;
  for (engine::GameObject* page : {_Page1.Get(), _Page2.Get()}) {
    if (!page) continue;
    const float x = page->transform().position().x;
    if (carX - x > kLeapDistance) page->transform().SetPosition({x + kLeapStep, 0, 0});
  }
}

}  // namespace game
