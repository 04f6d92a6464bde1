/*
 * Fills the promotion panel with entries taken from list state that outlives any single panel.
 * Start colours the background, gets the app numbers from AppList and passes them to InitAdItems,
 * which either centres one entry or starts IE_Column to build a scrolling column. Message has to
 * be set before Start runs, since a panel that starts without it gets no entries. The running
 * app's own number is left out in both layouts.
 */
#include "game/promo/ad_view.h"

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_prefab.h"
#include "game/menus/menus_util.h"
#include "game/promo/ad_item.h"

namespace game {

std::string AdView::AdUrlRoot;
std::shared_ptr<AdMessage> AdView::Message;
std::vector<int32_t> AdView::RandomList;
int32_t AdView::maxNum_ = 0;

namespace {
constexpr float kEntryPause = 0.2f;

int32_t OwnAppID() {
  const AppSettings* app = Mgr::Settings();
  return app ? app->appID_ : 0;
}
ExportType Channel() {
  const AppSettings* app = Mgr::Settings();
  return app ? app->exportType_ : ExportType::GoogleFree;
}
}  // namespace

void AdView::ResetRunState() {
  AdUrlRoot.clear();
  Message.reset();
  RandomList.clear();
  maxNum_ = 0;
}

std::vector<int32_t> AdView::AppList() {
  if (!Message) return {};
  // Type 0 means the channel's fixed list, any other value the stored random selection. Both are
  // returned as copies, so a later change to the statics does not alter a column being built.
  if (Message->Type != 0) return RandomList;
  return ChannelList(*Message, Channel());
}

void AdView::Start() {
  if (engine::UITexture* bg = bg_.Get()) {
    const AdColor c = Message ? Message->BGColor : AdColor{255, 255, 255, 255};
    // Channels run from 0 to 255 in the list and from 0 to 1 in the engine, so 51 becomes 0.2. The
    // list's alpha is ignored: the background is opaque.
    bg->color = engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
  }
  InitAdItems(AppList());
  engine::WeakRef<AdView> self = this;
  if (engine::GameObject* close = close_.Get())
    engine::UIEventListener::Get(close)->onPress.Subscribe([self](engine::GameObject*, bool isDown) {
      AdView* view = self.Get();
      // The event reports press and release; only the press closes. The weak reference covers a
      // panel that is already gone.
      if (!view || !isDown) return;
      if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("button_press");
      engine::GameObject* panel = view->gameObject();
      if (MgrPrefab* prefab = Mgr::Prefab())
        prefab->Unload(panel);
      else
        engine::Destroy(panel);
    });
  else
    engine::Log::Warning("AdView: _Close is not set.");
}

void AdView::InitAdItems(std::vector<int32_t> list) {
  engine::GameObject* moveView = moveView_.Get();
  if (!moveView || !Message) return;
  const int32_t own = OwnAppID();
  if (list.size() == 1) {
    if (list[0] == own) return;
    // One app: centred on the panel, nothing to scroll.
    moveView->transform().SetParent(&gameObject()->transform(), false);
    moveView->transform().SetLocalPosition({0, 0, 0});
    if (auto* scroll = moveView->GetComponent<engine::UIScrollView>()) scroll->SetEnabled(false);
    for (const AdItemMessage& item : Message->ADItemMessages)
      if (item.AppID == list[0]) {
        // The first item with this number wins; the column below shows every item that matches.
        AddEntry(item, {0, 0, 0});
        break;
      }
    return;
  }
  // Opening gap: the spacer is centred at -10 and 20 units are reserved for it, so from a pos of 0
  // the first picture starts at -20.
  AddSpace({0, -10, 0});
  pos -= 20;
  StartSequence(IE_Column(std::move(list)));
}

engine::GameObject* AdView::AddEntry(const AdItemMessage& message, engine::Vec3 at) {
  engine::GameObject* entry = engine::UI::AddChild(moveView_.Get(), adItem_.get());
  if (!entry) return nullptr;
  entry->transform().SetLocalPosition(at);
  if (AdItem* item = entry->GetComponent<AdItem>()) item->Init(message);
  return entry;
}

void AdView::AddSpace(engine::Vec3 at) {
  if (engine::GameObject* space = engine::UI::AddChild(moveView_.Get(), adSpace_.get()))
    space->transform().SetLocalPosition(at);
}

engine::Sequence AdView::IE_Column(std::vector<int32_t> list) {
  const int32_t own = OwnAppID();
  const bool chinese = ShowsChinese();
  for (int32_t id : list) {
    if (id == own) continue;
    // Entries and gaps are laid out at once, by the heights the list gives, before any picture.
    std::vector<AdItemMessage> items;
    // Matches are copied because the loop below pauses: Message may be replaced or reset during a
    // pause, and references into it would dangle.
    if (Message)
      for (const AdItemMessage& item : Message->ADItemMessages)
        if (item.AppID == id) items.push_back(item);
    for (const AdItemMessage& item : items) {
      // pos is the top edge of the next entry and moves down by subtraction, while objects are
      // placed by their centre. With pos -20 and h 300 the entry sits at -170, pos becomes -320,
      // the spacer goes to -330 and the next entry starts at -340.
      const int32_t h = chinese ? item.BigAdTexHeightCn : item.BigAdTexHeightEn;
      AddEntry(item, {0, static_cast<float>(pos - h / 2), 0});
      pos -= h;
      AddSpace({0, static_cast<float>(pos - 10), 0});
      pos -= 20;
      co_await engine::WaitSeconds{kEntryPause};
    }
  }
}

void RegisterAdView(engine::Registry& r) {
  r.Register<AdView>("AdView")
      .Field("_AdItem", &AdView::adItem_)
      .Field("_AdSpace", &AdView::adSpace_)
      .Field("_Close", &AdView::close_)
      .Field("_MoveView", &AdView::moveView_)
      .Field("_BG", &AdView::bg_)
      .State("pos", &AdView::pos);
}

}  // namespace game
