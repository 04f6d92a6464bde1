/*
 * Switches a button between a closed and an open picture and loads nextLevel_ when it is tapped
 * while open. m_Lock picks what a tap does and which picture OnPress enlarges; SetLocked changes
 * it and cross-fades the two pictures. The opening tap also starts IE_Relock, which closes the
 * button again by itself.
 */
#include "game/menus/home.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/corner_buttons.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"

namespace game {

namespace {

constexpr float kSwapSeconds = 0.3f;
constexpr float kPressSeconds = 0.2f;

engine::Vec3 Uniform(float s) { return {s, s, s}; }

}  // namespace

void Home::Start() {
  // The open picture starts at nothing, so the first SetLocked(false) makes it grow into view.
  if (engine::GameObject* open = unlockSprite_.Get()) open->transform().SetLocalScale(Uniform(0));
  Detection::DetectionDeviceModel(gameObject(), Detection::DeviceType::Home);
}

void Home::SetLocked(bool locked) {
  m_Lock = locked;
  engine::GameObject* shown = locked ? lockSprite_.Get() : unlockSprite_.Get();
  engine::GameObject* hidden = locked ? unlockSprite_.Get() : lockSprite_.Get();
  // An inactive picture would not show its tweens. Hiding it later shrinks and fades it but leaves
  // it active.
  if (!locked)
    if (engine::GameObject* open = unlockSprite_.Get()) open->SetActive(true);
  if (shown) {
    engine::TweenScale::Begin(shown, kSwapSeconds, Uniform(1));
    engine::TweenAlpha::Begin(shown, kSwapSeconds, 1);
  }
  if (hidden) {
    engine::TweenScale::Begin(hidden, kSwapSeconds, Uniform(0));
    engine::TweenAlpha::Begin(hidden, kSwapSeconds, 0);
  }
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenShake(shown, kSwapSeconds);
}

void Home::OnPress(bool isDown) {
  if (m_PressLock) return;
  engine::GameObject* picture = m_Lock ? lockSprite_.Get() : unlockSprite_.Get();
  if (picture) engine::TweenScale::Begin(picture, kPressSeconds, Uniform(isDown ? 1.2f : 1.0f));
}

void Home::OnClick() {
  if (m_PressLock) return;
  // Set before either branch, so a tap 0.3 s after the opening one is dropped, while one at 0.6 s
  // loads the scene.
  m_PressLock = true;
  engine::WeakRef<Home> self = this;
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(kPressLockSeconds, [self] {
      if (Home* home = self.Get()) home->m_PressLock = false;
    });
  if (m_Lock) {
    SetLocked(false);
    if (MgrAudio* audio = Mgr::Audio()) audio->Play("button_press", false, 1, 1);
    StartSequence(IE_Relock());
  } else {
    if (MgrAudio* audio = Mgr::Audio()) audio->Play("button_confirm", false, 1, 1);
    if (MgrLevel* level = Mgr::Level()) level->Load(nextLevel_, 0.3f, LoadType::LoadingCacheStreamFadeAsync);
    // OnPress ignores a release while m_PressLock is set, so a picture still enlarged is brought
    // back here.
    if (engine::GameObject* open = unlockSprite_.Get()) engine::TweenScale::Begin(open, kPressSeconds, Uniform(1));
  }
}

engine::Sequence Home::IE_Relock() {
  // Counted from the opening tap; a second tap neither stops nor restarts it.
  co_await engine::WaitSeconds{kOpenSeconds};
  SetLocked(true);
}

void RegisterHome(engine::Registry& r) {
  r.Register<Home>("Home")
      .Field("_LockSprite", &Home::lockSprite_)
      .Field("_UnlockSprite", &Home::unlockSprite_)
      .Field("_NextLevel", &Home::nextLevel_)
      .State("m_Lock", &Home::m_Lock)
      .State("m_PressLock", &Home::m_PressLock);
}

}  // namespace game
