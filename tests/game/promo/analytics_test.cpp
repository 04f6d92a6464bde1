// Scene entry and exit events, and a service that fails without stopping the game.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "game/core/services.h"
#include "game/promo/fire_base_analytic.h"
#include "game/promo/fire_base_log.h"
#include "tests/game/game_fixture.h"

namespace {

// An event sink that appends names to a vector the test owns. FireBaseAnalytic takes ownership of
// the sink, so holding the vector by reference lets a test still read the events. With `fail` set
// it throws before recording, and the vector stays empty.
class Recording final : public engine::AnalyticsService {
 public:
  explicit Recording(std::vector<std::string>& out, bool fail = false) : m_out(out), m_fail(fail) {}
  void LogEvent(std::string_view name) override {
    if (m_fail) throw std::runtime_error("no connection");
    m_out.emplace_back(name);
  }

 private:
  std::vector<std::string>& m_out;
  bool m_fail;
};

class AnalyticsTest : public test::GameFixture {
 protected:
  AnalyticsTest() {
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/fixtures/menus");
    game::FireBaseAnalytic::SetService(std::make_unique<Recording>(events));
  }
  // Puts the default service back while `events` still exists, because the recorder holds a
  // reference to that member.
  ~AnalyticsTest() override { game::FireBaseAnalytic::SetService(nullptr); }
  std::vector<std::string> events;
};

TEST_F(AnalyticsTest, EnteringTheGarageIsReportedOnceAndLeavingItOnUnload) {
  engine::SceneManager::Get().LoadSceneNow("newcar");
  Frames(3);
  EXPECT_EQ(events, std::vector<std::string>{"Enter_newcar"});
  engine::SceneManager::Get().LoadSceneNow("title");
  Frames(2);
  // The exit names the garage, not the scene that is active by the time it is unloaded.
  EXPECT_EQ(events, (std::vector<std::string>{"Enter_newcar", "Exit_newcar"}));
}

TEST_F(AnalyticsTest, EnablingAgainReportsTheEntryAgainAndDestroyingReportsTheExit) {
  engine::SceneManager::Get().LoadSceneNow("selectcar");
  Frames(1);
  auto* relay = engine::GameObject::Create("Analytics")->AddComponent<game::FireBaseLog>();
  // Switching the relay off must add nothing: the expected list goes straight from one entry to
  // the next, and the exit comes with the destruction.
  relay->SetEnabled(false);
  relay->SetEnabled(true);
  engine::Destroy(relay->gameObject());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Enter_selectcar", "Enter_selectcar", "Exit_selectcar"}));
}

TEST_F(AnalyticsTest, AFailingServiceOnlyLogs) {
  game::FireBaseAnalytic::SetService(std::make_unique<Recording>(events, /*fail=*/true));
  engine::SceneManager::Get().LoadSceneNow("selectcar");
  Frames(1);
  // The recorder's exception has to be caught inside LogEvent, which turns its text into a log
  // line.
  EXPECT_NO_THROW(game::FireBaseAnalytic::LogEvent("Enter_title"));
  EXPECT_TRUE(Logged("FireBaseAnalytic: no connection"));
  EXPECT_TRUE(events.empty());
}

TEST_F(AnalyticsTest, TheDefaultServiceKeepsEventsInTheDataFolder) {
  game::FireBaseAnalytic::SetService(nullptr);
  game::FireBaseAnalytic::LogEvent("Enter_builder");
  // No frame runs between the call and this read, so the line must be in the file when LogEvent
  // returns.
  std::ifstream file(game::DataDirectory() / "analytics.log");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_THAT(text.str(), ::testing::HasSubstr(" Enter_builder\n"));
}

}  // namespace
