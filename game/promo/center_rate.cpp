/*
 * Shows a rating dialog on some visits, decided by a counter in the preference store. Start
 * compares the counter with num_, reveals the dialog if it is higher, and adds one in either case.
 * IE_WakeButtons then connects the two buttons after a delay. Both answers write a negative
 * counter, which has to climb past num_ again before the dialog returns; the rating answer does so
 * only once the number gate is passed.
 */
#include "game/promo/center_rate.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_button.h"
#include "game/core/dialogs.h"
#include "game/core/managers.h"
#include "game/core/mgr_prefab.h"
#include "game/core/services.h"
#include "game/menus/menus_util.h"
#include "game/promo/ad_message.h"

namespace game {

namespace {

void SetAll(const std::vector<engine::WeakRef<engine::GameObject>>& objects, bool active) {
  for (const auto& o : objects) SetActiveIfAny(o.Get(), active);
}

// Adds the button component when the scene object has none, so the callers only need to handle a
// missing object.
engine::UIButton* ButtonOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (engine::UIButton* b = o->GetComponent<engine::UIButton>()) return b;
  return o->AddComponent<engine::UIButton>();
}

}  // namespace

int32_t CenterRate::GetRateInterval() const { return static_cast<int32_t>(PreferenceStore().GetInt(kKey, 0)); }
void CenterRate::SetRateInterval(int32_t value) { PreferenceStore().SetInt(kKey, value); }

std::string CenterRate::RateUrl() {
  const AppSettings* app = Mgr::Settings();
  if (!app) return {};
  switch (app->exportType_) {
    case ExportType::GoogleFree: return app->rateUrlGoogleFree_;
    case ExportType::GooglePaid: return app->rateUrlGooglePaid_;
    // The paid editions are rated on the free edition's page.
    case ExportType::AmazonFree:
    case ExportType::AmazonPaid: return app->rateUrlAmazonFree_;
    case ExportType::HuaWeiFree:
    case ExportType::HuaWeiPaid: return app->rateUrlHuaWeiFree_;
    case ExportType::ApplePay: return {};
  }
  return {};
}

void CenterRate::Start() {
  MarkDialog(all_.Get());
  // Hidden first, so a visit that does not qualify shows nothing, whatever state the scene was
  // saved in.
  SetActiveIfAny(all_.Get(), false);
  const AppSettings* app = Mgr::Settings();
  const ExportType channel = app ? app->exportType_ : ExportType::GoogleFree;
  const StoreFamily family = FamilyOf(channel);
  if (family != StoreFamily::Apple) {
    // Index into platforms_: 0 Google, 1 Amazon, 2 Huawei. A shorter list is accepted and entries
    // past the third are left alone. On Apple the badges stay as the scene set them.
    const size_t shown = family == StoreFamily::Google ? 0 : family == StoreFamily::Amazon ? 1 : 2;
    for (size_t i = 0; i < platforms_.size() && i < 3; ++i) SetActiveIfAny(platforms_[i].Get(), i == shown);
  }
  const int32_t visits = GetRateInterval();
  engine::Log::Info("CenterRate: _RateInterval " + std::to_string(visits));
  // Compared before the counter goes up: with num_ at 2, the first three visits read 0, 1 and 2
  // and stay hidden, and the fourth reads 3.
  if (num_ < visits) {
    SetActiveIfAny(all_.Get(), true);
    const engine::SystemLanguage language = engine::Application::systemLanguage();
    SetAll(chinese_, ShowsChinese());
    SetAll(chineseTr_, language == engine::SystemLanguage::ChineseTraditional);
    // English is the fallback, shown only when neither of the two Chinese conditions holds.
    SetAll(english_, !ShowsChinese() && language != engine::SystemLanguage::ChineseTraditional);
    StartSequence(IE_WakeButtons());
  }
  // Counted on shown visits as well, so a dialog left unanswered comes back on the next visit.
  SetRateInterval(visits + 1);
}

engine::Sequence CenterRate::IE_WakeButtons() {
  co_await engine::WaitSeconds{kButtonsDelay};
  // The click handlers are attached only after the wait, so an earlier tap cannot answer the
  // dialog. They hold a weak reference because the buttons may outlive this component.
  m_Live = true;
  engine::WeakRef<CenterRate> self = this;
  if (engine::UIButton* ok = ButtonOf(ok_.Get()))
    ok->AddOnClick([self] {
      if (CenterRate* rate = self.Get()) rate->OnRateClick();
    });
  if (engine::UIButton* late = ButtonOf(late_.Get()))
    late->AddOnClick([self] {
      if (CenterRate* rate = self.Get()) rate->OnLateClick();
    });
}

void CenterRate::OnRateClick() {
  const AppSettings* app = Mgr::Settings();
  if (app && app->exportType_ == ExportType::ApplePay) return;
  // A child reaches this dialog on its own: the store page waits for a grown-up.
  engine::WeakRef<CenterRate> self = this;
  // Read now and copied into the callback, which can then open the page even if the dialog has
  // gone by the time the gate is passed.
  const std::string url = RateUrl();
  if (MgrPrefab* prefab = Mgr::Prefab())
    prefab->CreateNumLockView(
        [self, url] {
          if (!url.empty()) engine::Application::OpenURL(url);
          CenterRate* rate = self.Get();
          if (!rate) return;
          // From -7 the next ten visits read -7 to 2, none above the default num_ of 2; the
          // eleventh reads 3 and shows the dialog. Start has already counted the current visit, so
          // this value is not raised again before the next one.
          rate->SetRateInterval(-7);
          engine::Destroy(rate->gameObject());
        },
        ok_.Get());
}

void CenterRate::OnLateClick() {
  // Same pause as after rating, but without the gate, since nothing outside the game is opened.
  SetRateInterval(-7);
  engine::Destroy(gameObject());
}

void RegisterCenterRate(engine::Registry& r) {
  r.Register<CenterRate>("CenterRate")
      .Field("_All", &CenterRate::all_)
      .Field("_OK", &CenterRate::ok_)
      .Field("_Late", &CenterRate::late_)
      .Field("_Platforms", &CenterRate::platforms_)
      .Field("_Chinese", &CenterRate::chinese_)
      .Field("_ChineseTr", &CenterRate::chineseTr_)
      .Field("_English", &CenterRate::english_)
      .Field("_Num", &CenterRate::num_)
      .State("m_Live", &CenterRate::m_Live)
      .State("_RateInterval", [](const CenterRate& rate) { return rate.GetRateInterval(); });
}

}  // namespace game
