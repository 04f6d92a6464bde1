/*
 * Shows an animated character with a rating button once enough visits have been counted in the
 * preference store. Start raises the counter and, from 3 on, reveals the button and the character
 * for the current language, starts its animations through PlayShow and connects the click.
 * OnRateClick puts the number gate in front of the store page; passing it sets the counter back
 * below zero and removes the prompt.
 */
#include "game/promo/rate.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_button.h"
#include "game/core/corner_buttons.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_prefab.h"
#include "game/core/services.h"
#include "game/core/timed_calls.h"
#include "game/menus/menus_util.h"

namespace game {

int32_t Rate::GetRateInterval() const { return static_cast<int32_t>(PreferenceStore().GetInt(kKey, 0)); }
void Rate::SetRateInterval(int32_t value) { PreferenceStore().SetInt(kKey, value); }

std::string Rate::RateUrl() {
  const AppSettings* app = Mgr::Settings();
  if (!app) return {};
  // A new ExportType needs its own case: without one it falls through to the empty string, and
  // OnRateClick opens no page.
  switch (app->exportType_) {
    case ExportType::GoogleFree: return app->rateUrlGoogleFree_;
    case ExportType::GooglePaid: return app->rateUrlGooglePaid_;
    case ExportType::AmazonFree: return app->rateUrlAmazonFree_;
    case ExportType::AmazonPaid: return app->rateUrlAmazonPaid_;
    case ExportType::HuaWeiFree: return app->rateUrlHuaWeiFree_;
    case ExportType::HuaWeiPaid: return app->rateUrlHuaWeiPaid_;
    case ExportType::ApplePay: return app->rateUrlApplePay_;
  }
  return {};
}

void Rate::Start() {
  Detection::DetectionDeviceModel(OK.Get(), Detection::DeviceType::Rate);
  const int32_t visits = GetRateInterval() + 1;
  // Saved before the early return below, since hidden visits have to count too. A missing key
  // reads as 0, so the first visit stores 1 and the third stores 3, the first value to pass the
  // test.
  SetRateInterval(visits);
  SetActiveIfAny(chinese_.Get(), false);
  SetActiveIfAny(english_.Get(), false);
  if (visits < 3) return;

  SetActiveIfAny(OK.Get(), true);
  engine::GameObject* character = ShowsChinese() ? chinese_.Get() : english_.Get();
  SetActiveIfAny(character, true);
  // Only the character on show is animated. If it is missing, m_SkeletonAni stays empty and
  // PlayShow returns at once, while the button still works.
  if (character) m_SkeletonAni = character->GetComponentInChildren<engine::SkeletonAnimation>();
  PlayShow();

  engine::WeakRef<Rate> self = this;
  if (engine::GameObject* ok = OK.Get()) {
    engine::UIButton* button = ok->GetComponent<engine::UIButton>();
    if (!button) button = ok->AddComponent<engine::UIButton>();
    button->AddOnClick([self] {
      if (Rate* rate = self.Get()) rate->OnRateClick();
    });
  }
}

void Rate::PlayShow() {
  engine::SkeletonAnimation* ani = m_SkeletonAni.Get();
  if (!ani) return;
  // The entrance plays once on track 0, and the looping xipaizi is queued behind it on the same
  // track.
  ani->SetAnimation(0, "chuxian", false);
  ani->AddAnimation(0, "xipaizi", true, 0);
  engine::WeakRef<Rate> self = this;
  if (TimedCalls* tool = Mgr::Tool())
    tool->RandomMethod(
        gameObject(),
        [self] {
          // The timer may fire after the prompt has been destroyed, hence the weak reference.
          if (Rate* rate = self.Get()) rate->PlayRandom(engine::Random::Range(0, 3));
        },
        2, 5);
}

void Rate::PlayRandom(int which) {
  static const char* const kNames[] = {"xipaizizayan", "yaotouhuangnao", "yaotouhuangnaozayan"};
  engine::SkeletonAnimation* ani = m_SkeletonAni.Get();
  // which indexes kNames, so only 0 to 2 are accepted; the check must follow any change to the
  // array's length.
  if (!ani || which < 0 || which > 2) return;
  // The gesture replaces the running loop and plays once. Queuing xipaizi again keeps the
  // character from freezing on the gesture's last frame.
  ani->SetAnimation(0, kNames[which], false);
  ani->AddAnimation(0, "xipaizi", true, 0);
}

void Rate::OnRateClick() {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("button_press");
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenShake(OK.Get(), 0);
  engine::WeakRef<Rate> self = this;
  const std::string url = RateUrl();
  if (MgrPrefab* prefab = Mgr::Prefab())
    prefab->CreateNumLockView(
        [self, url] {
          // The page opens even if the prompt is gone by now; only the counter and the removal
          // need it alive.
          if (!url.empty()) engine::Application::OpenURL(url);
          Rate* rate = self.Get();
          if (!rate) return;
          // From -3 the next five visits store -2, -1, 0, 1 and 2, all below 3, so the prompt
          // stays hidden; the sixth stores 3 and shows it.
          rate->SetRateInterval(-3);
          engine::Destroy(rate->gameObject());
        },
        OK.Get());
}

void RegisterRate(engine::Registry& r) {
  r.Register<Rate>("Rate")
      .Field("OK", &Rate::OK)
      .Field("_Chinese", &Rate::chinese_)
      .Field("_English", &Rate::english_)
      .State("_RateInterval", [](const Rate& rate) { return rate.GetRateInterval(); });
}

}  // namespace game
