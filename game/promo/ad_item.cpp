/*
 * Shows one promoted app's picture and leads a tap on it to the store page. Init starts a sequence
 * that sizes the placeholder, then downloads until a picture arrives, and only then adds the click
 * handler. Arrived() ties the two halves together: OnItemClick does nothing until the message is
 * stored, the picture is shown and the loading sign is gone.
 */
#include "game/promo/ad_item.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_button.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_prefab.h"
#include "game/menus/menus_util.h"
#include "game/promo/ad_picture.h"
#include "game/promo/ad_view.h"

namespace game {

void AdItem::Start() {
  if (!m_Tex) m_Tex = gameObject()->GetComponent<engine::UITexture>();
}

void AdItem::Init(AdItemMessage message) { StartSequence(IE_Init(std::move(message))); }

void AdItem::OnDestroy() { CancelPicture(std::exchange(m_Download, 0)); }

// The message is taken by value because the sequence outlives the call to Init; a reference could
// dangle after the first wait.
engine::Sequence AdItem::IE_Init(AdItemMessage message) {
  const bool chinese = ShowsChinese();
  m_Message = message;
  if (engine::UISprite* empty = empty_.Get())
    empty->height = static_cast<float>(chinese ? message.BigAdTexHeightCn : message.BigAdTexHeightEn);
  const std::string& name = chinese ? message.BigAdTexNameCn : message.BigAdTexNameEn;
  // With a refused name the entry keeps its placeholder and loading sign, and gets no click
  // handler from here.
  if (!IsPlainFileName(name)) {
    engine::Log::Warning("Promotion list: the panel picture name \"" + name.substr(0, 40) + "\" of app " +
                    std::to_string(message.AppID) + " is not a plain file name; skipped.");
    co_return;
  }
  const std::string url = AdView::AdUrlRoot + "Texture/" + name + ".jpg";
  for (;;) {
    auto arrived = std::make_shared<std::shared_ptr<engine::Texture>>();
    auto finished = std::make_shared<bool>(false);
    ++m_Attempts;
    // The callback holds only the two shared values and not the entry, so it can run after the
    // entry is destroyed.
    m_Download = DownloadPicture(url, [arrived, finished](std::shared_ptr<engine::Texture> texture) {
      *arrived = std::move(texture);
      *finished = true;
    });
    // Named first: a temporary awaiter's lambda would be destroyed twice by GCC 12.
    engine::WaitUntil arrival = engine::Until([finished] { return *finished; });
    co_await arrival;
    m_Download = 0;
    if (*arrived) {
      // Looked up here too, so the picture does not depend on Start having run first.
      if (!m_Tex) m_Tex = gameObject()->GetComponent<engine::UITexture>();
      engine::UITexture* tex = m_Tex.Get();
      const auto w = static_cast<float>((*arrived)->width()), h = static_cast<float>((*arrived)->height());
      if (tex) {
        tex->texture = *arrived;
        tex->width = w;
        tex->height = h;
      }
      if (auto* box = gameObject()->GetComponent<engine::BoxCollider2D>()) box->SetSize({w, h});
      if (engine::UISprite* empty = empty_.Get()) engine::Destroy(empty->gameObject());
      // Arrived() is false while loading_ still gives an object, so the sign is removed at once
      // and not later.
      if (engine::GameObject* loading = loading_.Get()) engine::DestroyImmediate(loading);
      m_Shown = true;
      engine::WeakRef<AdItem> self = this;
      engine::UIButton* button = gameObject()->GetComponent<engine::UIButton>();
      if (!button) button = gameObject()->AddComponent<engine::UIButton>();
      button->AddOnClick([self] {
        if (AdItem* item = self.Get()) item->OnItemClick();
      });
      co_return;
    }
    // A server that is down is asked again after a growing pause, not many times a second.
    co_await engine::WaitRealSeconds{m_RetryDelay};
    // The pauses run 1, 2, 4, 8, 16 and then 30 seconds, as 32 is cut to the longest.
    m_RetryDelay = std::min(m_RetryDelay * 2, kLongestRetry);
  }
}

void AdItem::OnItemClick() {
  if (!Arrived()) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("button_press");
  const AppSettings* app = Mgr::Settings();
  // Copied into the callback, so the link stays valid while the gate is open. Without a link the
  // gate still appears, but passing it opens nothing.
  const std::string link = app ? StoreLink(*m_Message, app->exportType_) : std::string();
  if (MgrPrefab* prefab = Mgr::Prefab())
    prefab->CreateNumLockView(
        [link] {
          if (link.empty()) return;
          engine::Application::OpenURL(link);
        },
        gameObject());
}

void RegisterAdItem(engine::Registry& r) {
  r.Register<AdItem>("AdItem")
      .Field("_Empty", &AdItem::empty_)
      .Field("_Loading", &AdItem::loading_)
      .State("m_Message", [](const AdItem& i) { return i.m_Message ? i.m_Message->AppID : 0; })
      .State("m_Attempts", &AdItem::m_Attempts)
      .State("m_Shown", &AdItem::m_Shown);
}

}  // namespace game
