// The garage and menu screens on their own small content: a fixture garage scene and
// cell, stub scenes to load into, and silent sound clips of every name they play.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/background_work.h"
#include "engine/platform/screen.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "game/records/mgr_data.h"
#include "tests/game/clip_source.h"
#include "tests/game/game_fixture.h"

namespace test {

class MenusFixture : public GameFixture {
 protected:
  MenusFixture() {
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/fixtures/menus");
    std::map<std::string, double> clips;
    for (const char* name :
         {"delete_confirm", "card_flip", "quorvale_idea", "quorvale_aha", "quorvale_water", "quorvale_new_brand",
          "quorvale_end", "truck_select", "spary_logo", "car_jump", "old_car", "truck_off",
          "index_loop5_kids-having-a-good-time", "index_truck_press", "touch_blinking",
          "90_loop4_kids-having-a-good-time_0014", "button_press", "button_confirm", "car_select"})
      clips[name] = 60;  // long enough that every sound of a test is still there at its end
    engine::Resources::AddSource(std::make_shared<ClipSource>(clips));
    engine::Screen::SetSize(2048, 1536);
  }
  ~MenusFixture() override { engine::Application::SetLanguageOverride(""); }

  // The managers, and a count of the scene loads they accept.
  void StartApp() {
    game::App::MgrConfig();
    game::Mgr::Level()->Event_BeforeLoad.Subscribe([this](const std::string& scene) { loads.push_back(scene); });
  }

  // Saved cars in the store, each with a small picture (rows top first, the top row red).
  void SaveCars(int count, int bodyId = 0) {
    game::MgrData* data = game::Mgr::Data();
    engine::Image picture{16, 8, std::vector<uint8_t>(16 * 8 * 4, 255)};
    for (int x = 0; x < 16; ++x) picture.rgba[x * 4 + 1] = picture.rgba[x * 4 + 2] = 0;
    for (int i = 0; i < count; ++i) {
      data->car_ = std::make_shared<game::CarData>(bodyId);
      data->SaveCar(picture);
    }
  }

  void LoadScene(const std::string& name) { engine::SceneManager::Get().LoadSceneNow(name); }
  std::string Active() { return engine->activeScene().name(); }

  void RunFor(double seconds) {
    const double end = engine->time.unscaledTime + seconds;
    while (engine->time.unscaledTime + 1e-6 < end) Frames(1);
  }

  // Waits in real time, with no frame passing, for the pictures decoding off the main
  // thread; a job that never ends fails the test after 30 s.
  void WaitForBackgroundWork() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine::BackgroundWork::Running() > 0 && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(engine::BackgroundWork::Running(), 0) << "a background job did not end";
  }

  // Live sound objects of one clip (every sound of these tests outlasts the test).
  int Sounds(const std::string& clip) {
    int n = 0;
    engine->ForEachObject([&](engine::GameObject* o) { n += o->IsAlive() && o->name() == "Audio:" + clip; });
    return n;
  }

  std::vector<std::string> loads;
};

}  // namespace test
