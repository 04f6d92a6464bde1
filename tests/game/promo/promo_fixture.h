// The game's own content (the shipped gate, panel and entry templates) on a fresh engine, a
// promotion server on 127.0.0.1 serving tests/fixtures/promo, and frames that let every
// download in flight arrive before game time moves on, so results do not race the clock.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/net/downloads.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_root.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/menus/num_lock_view.h"
#include "game/promo/ad_view.h"
#include "tests/game/folder_server.h"
#include "tests/game/game_fixture.h"

namespace test {

// The fixture folder's server, started by the test itself; any port the system gives.
class PromoServer final : public FolderServer {
 public:
  PromoServer() : FolderServer(std::string(TOYCAR_TEST_DIR) + "/fixtures/promo") {}
};

class PromoFixture : public GameFixture {
 protected:
  PromoFixture() {
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/content");
    engine::Screen::SetSize(2048, 1536);
    engine::Application::SetLanguageOverride("en");
    game::AdView::ResetRunState();
    game::App::SetSettingOverrides({});
  }
  ~PromoFixture() override {
    engine::Application::SetLanguageOverride("");
    engine::Application::SetOffline(false);
    game::App::SetSettingOverrides({});
    game::AdView::ResetRunState();
  }

  // The root with its managers, a camera and a UI root, as every scene has.
  game::App* StartApp(game::ExportType channel = game::ExportType::GoogleFree) {
    game::App* app = game::App::MgrConfig();
    app->exportType_ = channel;
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    uiRoot = engine::UIRoot::Create();
    uiRoot->manualHeight = 1536;
    return app;
  }

  // Waits (in real time, without frames) until no download is in flight.
  void Settle() {
    engine::WebDownloader& downloads = engine::Downloads::Get();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (downloads.Outstanding() > 0 && std::chrono::steady_clock::now() < limit) {
      downloads.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(downloads.Outstanding(), 0u) << "the local server did not answer";
  }
  void Run(double seconds) {
    const double end = engine->time.time + seconds;
    while (engine->time.time + 1e-6 < end) {
      Settle();
      Frames(1);
    }
  }
  int CountLogged(const std::string& text) const {
    int n = 0;
    for (auto& line : log) n += line.find(text) != std::string::npos;
    return n;
  }
  template <typename T>
  std::vector<T*> All() {
    std::vector<T*> found;
    engine->ForEachObject([&](engine::GameObject* o) {
      if (!o->IsAlive()) return;
      if (T* t = o->GetComponent<T>()) found.push_back(t);
    });
    return found;
  }

  // Answers the open gate as a grown-up would: the right answer, pressed and released, as
  // many times as the gate asks; then lets the gate close.
  void PassGate() {
    auto gates = All<game::NumLockView>();
    ASSERT_EQ(gates.size(), 1u);
    engine::WeakRef<game::NumLockView> gate = gates[0];
    Frames(1);
    for (int round = 0; round < game::NumLockView::kRounds; ++round) {
      ASSERT_TRUE(gate);
      engine::GameObject* right = gate->anses_[static_cast<size_t>(gate->m_TrueAnsID)].Get();
      gate->OnAnsPress(right, true);
      gate->OnAnsPress(right, false);
    }
    Run(0.7);
  }

  engine::UIRoot* uiRoot = nullptr;
};

}  // namespace test
