#include "game/promo/center_rate.h"

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_button.h"
#include "game/core/app.h"
#include "game/core/dialogs.h"
#include "game/core/mgr_prefab.h"
#include "game/core/services.h"
#include "game/menus/menus_util.h"
#include "game/promo/ad_message.h"

namespace game {

namespace {

void SetAll(const std::vector<engine::WeakRef<engine::GameObject>>& objects, bool active) {
  for (const auto& o : objects) SetActiveIfAny(o.Get(), active);
}

engine::UIButton* ButtonOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (engine::UIButton* b = o->GetComponent<engine::UIButton>()) return b;
  return o->AddComponent<engine::UIButton>();
}

}  // namespace

int32_t CenterRate::_RateInterval() const { return static_cast<int32_t>(PreferenceStore().GetInt(kKey, 0)); }
void CenterRate::_RateInterval(int32_t value) { PreferenceStore().SetInt(kKey, value); }

std::string CenterRate::RateUrl() {
  App* app = App::MgrConfig();
  if (!app) return {};
  switch (app->_ExportType) {
    case ExportType::GoogleFree: return app->_RateUrlGoogleFree;
    case ExportType::GooglePaid: return app->_RateUrlGooglePaid;
    // The paid editions are rated on the free edition's page.
    case ExportType::AmazonFree:
    case ExportType::AmazonPaid: return app->_RateUrlAmazonFree;
    case ExportType::HuaWeiFree:
    case ExportType::HuaWeiPaid: return app->_RateUrlHuaWeiFree;
    case ExportType::ApplePay: return {};
  }
  return {};
}

void CenterRate::Start() {
  MarkDialog(_All.Get());
  SetActiveIfAny(_All.Get(), false);
  App* app = App::MgrConfig();
  const ExportType channel = app ? app->_ExportType : ExportType::GoogleFree;
  const StoreFamily family = FamilyOf(channel);
  if (family != StoreFamily::Apple) {
    const size_t shown = family == StoreFamily::Google ? 0 : family == StoreFamily::Amazon ? 1 : 2;
    for (size_t i = 0; i < _Platforms.size() && i < 3; ++i) SetActiveIfAny(_Platforms[i].Get(), i == shown);
  }
  const int32_t visits = _RateInterval();
  App::Log("CenterRate: _RateInterval " + std::to_string(visits));
  if (_Num < visits) {
    SetActiveIfAny(_All.Get(), true);
    const engine::SystemLanguage language = engine::Application::systemLanguage();
    SetAll(_Chinese, ShowsChinese());
    SetAll(_ChineseTr, language == engine::SystemLanguage::ChineseTraditional);
    SetAll(_English, !ShowsChinese() && language != engine::SystemLanguage::ChineseTraditional);
    StartSequence(IE_WakeButtons());
  }
  _RateInterval(visits + 1);
}

engine::Sequence CenterRate::IE_WakeButtons() {
  co_await engine::WaitSeconds{kButtonsDelay};
  m_Live = true;
  engine::WeakRef<CenterRate> self = this;
  if (engine::UIButton* ok = ButtonOf(_OK.Get()))
    ok->AddOnClick([self] {
      if (CenterRate* rate = self.Get()) rate->OnRateClick();
    });
  if (engine::UIButton* late = ButtonOf(_Late.Get()))
    late->AddOnClick([self] {
      if (CenterRate* rate = self.Get()) rate->OnLateClick();
    });
}

void CenterRate::OnRateClick() {
  App* app = App::MgrConfig();
  if (app && app->_ExportType == ExportType::ApplePay) return;
  // A child reaches this dialog on its own: the store page waits for a grown-up.
  engine::WeakRef<CenterRate> self = this;
  const std::string url = RateUrl();
  if (MgrPrefab* prefab = App::MgrPrefab())
    prefab->CreateNumLockView(
        [self, url] {
          if (!url.empty()) engine::Application::OpenURL(url);
          CenterRate* rate = self.Get();
          if (!rate) return;
          rate->_RateInterval(-7);
          engine::Destroy(rate->gameObject());
        },
        _OK.Get());
}

void CenterRate::OnLateClick() {
  _RateInterval(-7);
  engine::Destroy(gameObject());
}

}  // namespace game
