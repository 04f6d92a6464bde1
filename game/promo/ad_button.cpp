/*
 * Downloads the promotion list, picks an app to feature and makes a button open the promotion
 * panel. IE_Start runs the chain in order: address, short wait, list, selection, picture, click
 * handler. Without a list or a selection it stops before the handler is added. The address, the
 * list and the random selection go into AdView's static members, so they outlive this button. The
 * picture arrives on its own and does not hold up the handler. After a tap, OnClick and IE_Rearm
 * take the handler off and put it back.
 */
#include "game/promo/ad_button.h"

#include <algorithm>
#include <cstdio>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/net/downloads.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/menus/menus_util.h"
#include "game/promo/ad_picture.h"
#include "game/promo/ad_view.h"

namespace game {

namespace {
// Seconds a tapped button stays without its handler, so a quick second tap does not open a second
// panel.
constexpr float kRearm = 0.3f;
constexpr float kListDelay = 0.1f;
}  // namespace

// Missing settings give an empty address, which IE_Start takes as the sign to remove the button.
std::string AdButton::ChooseAdUrlRoot() {
  const AppSettings* app = Mgr::Settings();
  if (!app) return {};
  if (!app->adUrlRoot_.empty()) return app->adUrlRoot_;
  switch (FamilyOf(app->exportType_)) {
    case StoreFamily::Google:
    case StoreFamily::Amazon: return app->adUrlGoogle_;
    case StoreFamily::HuaWei: return app->adUrlHuaWei_;
    case StoreFamily::Apple: return app->countryCode_ == "CN" ? app->adUrlAppleCN_ : app->adUrlApple_;
  }
  return {};
}

int32_t AdButton::SelectFeatured(const AdMessage& message, bool& addClick) {
  const AppSettings* app = Mgr::Settings();
  const ExportType channel = app ? app->exportType_ : ExportType::GoogleFree;
  const int32_t own = app ? app->appID_ : 0;
  addClick = false;
  if (message.Type != 0) {
    std::vector<int32_t> list;
    for (const AdItemMessage& item : message.ADItemMessages) {
      if (!item.RandomAd) continue;
      AdView::maxNum_ = ChannelMaxNum(message, channel);
      if (!StoreLink(item, channel).empty()) list.push_back(item.AppID);
    }
    // Takes out every copy of this app's own number before the cut below, so it uses up no place
    // in the selection.
    std::erase(list, own);
    if (AdView::maxNum_ <= 0) {
      addClick = true;  // the panel opens on the previous selection, if any
      return 0;
    }
    // Drops random entries until the maximum fits: five apps with a maximum of 3 lose two. The
    // index relies on Range leaving out its upper bound.
    while (list.size() > static_cast<size_t>(AdView::maxNum_))
      list.erase(list.begin() + engine::Random::Range(0, static_cast<int>(list.size())));
    // At most one draw per app a list can hold, whatever maximum a list given by hand says.
    const int32_t draws = std::min(AdView::maxNum_, static_cast<int32_t>(kMaxAdApps));
    // Each draw moves a random entry to the front, so the last draw decides the featured app. With
    // {4, 6} and a maximum of 2, drawing 6 gives {6, 4}, then drawing 4 gives {4, 6} and features
    // 4.
    for (int32_t i = 0; i < draws && !list.empty(); ++i) {
      const auto at = list.begin() + engine::Random::Range(0, static_cast<int>(list.size()));
      const int32_t id = *at;
      list.erase(at);
      list.insert(list.begin(), id);
    }
    AdView::RandomList = list;
    if (list.empty()) return 0;
    addClick = true;
    return list.front();
  }
  const std::vector<int32_t>& list = ChannelList(message, channel);
  int32_t featured = 0;
  // With own number 5, {5, 8} features 8, {7, 5} features 7 and {5} features nothing.
  if (!list.empty()) featured = list[0] != own ? list[0] : (list.size() > 1 ? list[1] : 0);
  addClick = featured != 0;
  return featured;
}

void AdButton::Start() { StartSequence(IE_Start()); }

void AdButton::OnDestroy() {
  if (!engine::Engine::HasCurrent()) return;
  // The exchange zeroes the number as it is handed over, so the same download is not cancelled
  // twice.
  if (m_ListDownload) engine::Downloads::Get().Cancel(std::exchange(m_ListDownload, 0));
  CancelPicture(std::exchange(m_PictureDownload, 0));
}

engine::Sequence AdButton::IE_Start() {
  if (!engine::Application::internetReachable()) {
    engine::Destroy(gameObject());
    co_return;
  }
  AdView::AdUrlRoot = ChooseAdUrlRoot();
  if (AdView::AdUrlRoot.empty()) {
    // No server for this build: nothing to promote, and nothing is asked.
    engine::Log::Info("AdButton: no promotion server address for this build.");
    engine::Destroy(gameObject());
    co_return;
  }
  co_await engine::WaitSeconds{kListDelay};

  char stamp[32];
  // A random number in the query makes the address differ from start to start, so a cache keyed by
  // address is unlikely to answer with an old list.
  std::snprintf(stamp, sizeof stamp, "%.6f", static_cast<double>(engine::Random::Value()));
  // Shared with the callback, so both values stay valid even if it runs after this sequence is
  // gone.
  auto text = std::make_shared<std::optional<std::string>>();
  auto finished = std::make_shared<bool>(false);
  engine::DownloadRequest request;
  request.url = AdView::AdUrlRoot + "AdConfig.json?t=" + stamp;
  request.maxBytes = kMaxAdListBytes;
  request.timeout = std::chrono::milliseconds(20000);
  // A failed download sets finished too, or the wait below would not end.
  request.done = [text, finished](const engine::DownloadResult& result) {
    if (result.ok) *text = result.Text();
    *finished = true;
  };
  m_ListDownload = engine::Downloads::Get().Get(std::move(request));
  // Named first: a temporary awaiter's lambda would be destroyed twice by GCC 12.
  engine::WaitUntil arrival = engine::Until([finished] { return *finished; });
  co_await arrival;
  m_ListDownload = 0;
  if (*text)
    if (std::optional<AdMessage> message = ReadAdMessage(**text))
      AdView::Message = std::make_shared<AdMessage>(std::move(*message));
  // A failed or unreadable download leaves the list of an earlier start in place, and that one is
  // used; with no earlier list the sequence ends here.
  if (!AdView::Message) co_return;

  std::shared_ptr<AdMessage> message = AdView::Message;
  bool addClick = false;
  m_Featured = SelectFeatured(*message, addClick);
  if (!addClick) co_return;
  // A click can be wanted with nothing featured, when the maximum is 0; the button then keeps the
  // picture it has.
  if (m_Featured != 0)
    for (const AdItemMessage& item : message->ADItemMessages)
      if (item.AppID == m_Featured) ShowButtonPicture(item);

  engine::WeakRef<AdButton> self = this;
  if (engine::GameObject* button = button_.Get()) {
    engine::UIButton* click = button->GetComponent<engine::UIButton>();
    if (!click) click = button->AddComponent<engine::UIButton>();
    click->AddOnClick([self] {
      if (AdButton* b = self.Get()) b->OnClick();
    });
  }
}

void AdButton::ShowButtonPicture(const AdItemMessage& item) {
  const std::string& name = ShowsChinese() ? item.TitleButtonTexNameCn : item.TitleButtonTexNameEn;
  if (!IsPlainFileName(name)) {
    engine::Log::Warning("Promotion list: the button picture name \"" + name.substr(0, 40) + "\" of app " +
                    std::to_string(item.AppID) + " is not a plain file name; skipped.");
    return;
  }
  const std::string url = AdView::AdUrlRoot + "Texture/" + name + ".png";
  engine::Log::Info("AdButton: button picture " + url);
  engine::WeakRef<AdButton> self = this;
  m_PictureDownload = DownloadPicture(url, [self](std::shared_ptr<engine::Texture> texture) {
    AdButton* b = self.Get();
    if (!b) return;
    // Cleared before the checks below, so OnDestroy does not cancel a download that has finished.
    b->m_PictureDownload = 0;
    engine::GameObject* button = b->button_.Get();
    engine::UITexture* widget = button ? button->GetComponent<engine::UITexture>() : nullptr;
    if (!texture || !widget) return;
    widget->texture = texture;
    // Half the texture's size in whole pixels: 301 wide becomes 150.
    widget->width = static_cast<float>(texture->width() / 2);
    widget->height = static_cast<float>(texture->height() / 2);
    if (engine::TweenPosition* tween = b->tween_.Get()) tween->SetEnabled(true);
  });
}

void AdButton::OnClick() {
  engine::GameObject* button = button_.Get();
  if (!button) return;
  // Empties the whole click list, so handlers added by other code go too; IE_Rearm puts back only
  // OnClick.
  if (auto* click = button->GetComponent<engine::UIButton>()) click->ClearOnClick();
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("button_press");
  if (engine::Application::internetReachable()) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Ad/AdView");
    engine::UIRoot* root = engine::UIRoot::main();
    if (!root) root = engine::UIRoot::Create();
    if (!prefab)
      engine::Log::Warning("AdButton: the panel \"Ad/AdView\" is missing.");
    else if (root)
      engine::UI::AddChild(root->gameObject(), prefab.get());
  }
  // Runs offline and with a missing panel as well, or the button would stay without a handler
  // after one tap.
  StartSequence(IE_Rearm());
}

engine::Sequence AdButton::IE_Rearm() {
  co_await engine::WaitSeconds{kRearm};
  engine::WeakRef<AdButton> self = this;
  if (engine::GameObject* button = button_.Get())
    if (auto* click = button->GetComponent<engine::UIButton>())
      click->AddOnClick([self] {
        if (AdButton* b = self.Get()) b->OnClick();
      });
}

void RegisterAdButton(engine::Registry& r) {
  r.Register<AdButton>("AdButton")
      .Field("_Button", &AdButton::button_)
      .Field("_Tween", &AdButton::tween_)
      .State("m_Featured", &AdButton::m_Featured);
}

}  // namespace game
