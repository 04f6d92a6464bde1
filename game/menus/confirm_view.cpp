/*
 * Runs the leave question as a pause: Start picks the language, stops game time and hooks up the
 * two buttons. Both lead to Close, which starts time again, asks for the title scene if the answer
 * was to leave, and destroys the dialog. The time scale belongs to the whole engine and is set
 * back to 1, not to an earlier value.
 */
#include "game/menus/confirm_view.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_button.h"
#include "game/core/dialogs.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/menus/menus_util.h"

namespace game {

namespace {

// Adds the button component if the object has none, so a plain object can serve as a button. A
// null object gives null, and Start then logs a warning.
engine::UIButton* ButtonOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (engine::UIButton* b = o->GetComponent<engine::UIButton>()) return b;
  return o->AddComponent<engine::UIButton>();
}

}  // namespace

void ConfirmView::Start() {
  MarkDialog(gameObject());
  const bool chinese = ShowsChinese();
  SetActiveIfAny(chinese_.Get(), chinese);
  SetActiveIfAny(english_.Get(), !chinese);
  engine::CurrentEngine().time.timeScale = 0;

  // The click handlers hold only a weak reference, so a click after the dialog is gone does
  // nothing.
  engine::WeakRef<ConfirmView> self = this;
  if (engine::UIButton* stay = ButtonOf(closeButton.Get()))
    stay->AddOnClick([self] {
      if (ConfirmView* view = self.Get()) view->Close(false);
    });
  else
    engine::Log::Warning("ConfirmView: closeButton is not set.");
  if (engine::UIButton* leave = ButtonOf(trueButton.Get()))
    leave->AddOnClick([self] {
      if (ConfirmView* view = self.Get()) view->Close(true);
    });
  else
    engine::Log::Warning("ConfirmView: trueButton is not set.");
}

void ConfirmView::Close(bool leave) {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("button_press", 1, 1);
  engine::CurrentEngine().time.timeScale = 1;
  if (leave)
    if (MgrLevel* level = Mgr::Level()) level->Load(kTitleScene, 0, LoadType::LoadingCacheStreamFadeAsync);
  engine::Destroy(gameObject());
}

void ConfirmView::OnDestroy() {
  // Covers a dialog that goes without Close. The engine itself may already be gone by then, so
  // that is asked first.
  if (engine::Engine::HasCurrent()) engine::CurrentEngine().time.timeScale = 1;
}

void RegisterConfirmView(engine::Registry& r) {
  r.Register<ConfirmView>("ConfirmView")
      .Field("_Chinese", &ConfirmView::chinese_)
      .Field("_English", &ConfirmView::english_)
      .Field("closeButton", &ConfirmView::closeButton)
      .Field("trueButton", &ConfirmView::trueButton);
}

}  // namespace game
