// The road of one car, start-up to garage, played by the real game headless: each test
// runs in a folder of its own with a fresh data folder, and reads the saved cars back the
// way the next run of the game would.
#include <fstream>
#include <random>
#include <sstream>

#include "tests/scenario/game_run.h"

namespace {

using test::ReadAll;

class RoadScenario : public test::GameRun {
 protected:
  RoadScenario() : GameRun(TOYCAR_BUILD_DIR "/road_scenario_out", TOYCAR_TEST_DIR "/scenario/road/scripts/") {}

  // The game from `scene` ("" for the start scene).
  int Play(const std::string& script, const std::string& scene = "") {
    return GameRun::Play(script, "--seed 11 --lang en" + (scene.empty() ? "" : " --scene " + scene));
  }
};

TEST_F(RoadScenario, ANewCarIsBuiltDrivenToTheFinishAndStandsFirstInTheGarage) {
  ASSERT_EQ(Play("road_one_car.script"), 0) << errors_;

  nlohmann::json saves = Saves();
  ASSERT_TRUE(saves.is_array()) << ReadAll(dir_ + "/saves.json");
  ASSERT_EQ(saves.size(), 1u) << saves.dump(2);
  const nlohmann::json& car = saves[0];
  EXPECT_EQ(car["_ID"], 1) << "the truck was chosen in selectcar";
  ASSERT_TRUE(car["_BodyName"].is_string());
  const std::string body = car["_BodyName"];
  EXPECT_EQ(body.rfind("Body", 0), 0u) << body;
  EXPECT_TRUE(DataHas(body)) << "the painted body picture " << body << " is saved beside the list";
  EXPECT_NE(car["_LeftWheelID"], car["_RightWheelID"]) << "one wheel was swapped for another kind";
  std::size_t decorations = car["_Rockets"].size() + car["_Smokes"].size() + car["_Props"].size();
  EXPECT_EQ(decorations, 1u) << car.dump(2);
  EXPECT_EQ(car["_Badges"], 2) << "the meadow's badge, kept with the car";

  // Every screen of the road reported its entry, in the order the child saw them.
  const std::string analytics = ReadAll(dir_ + "/data/analytics.log");
  size_t at = 0;
  for (const char* scene : {"start", "logo", "title", "newcar", "selectcar", "builder", "selectexp", "exp1", "newcar"}) {
    at = analytics.find(std::string(" Enter_") + scene + "\n", at);
    ASSERT_NE(at, std::string::npos) << "no Enter_" << scene << " in order in:\n" << analytics;
    ++at;
  }
}

TEST_F(RoadScenario, ACarDeletedInTheGarageLeavesTheStoreEmpty) {
  ASSERT_EQ(Play("road_delete_car.script", "newcar"), 0) << errors_;

  nlohmann::json saves = Saves();
  ASSERT_TRUE(saves.is_array()) << ReadAll(dir_ + "/saves.json");
  EXPECT_TRUE(saves.empty()) << saves.dump(2);
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/data"))
    EXPECT_NE(entry.path().filename().string().rfind("Body", 0), 0u)
        << "the deleted car's body picture is still there: " << entry.path();
}

TEST_F(RoadScenario, TheBackKeyInTheAdventureAsksBeforeLeavingForTheTitle) {
  EXPECT_EQ(Play("road_back_key.script", "exp1"), 0) << errors_;
}

// The script cannot finish: the game ends while the key is held, and says at which line.
TEST_F(RoadScenario, TheBackKeyOnTheTitleLeavesTheGame) {
  EXPECT_EQ(Play("road_title_back_key.script", "title"), 1);
  EXPECT_NE(errors_.find("the game quit before the script ended (at its line 3)"), std::string::npos) << errors_;
}

// A child who taps, drags and holds anywhere for a few minutes of play, from every screen
// the game can start on: nothing breaks, nothing is reported, the game never stops.
TEST_F(RoadScenario, TouchesAnywhereForMinutesBreakNothing) {
  for (const char* scene : {"start", "newcar", "builder", "exp1"}) {
    std::mt19937 random(7);
    auto fraction = [&] { return std::uniform_real_distribution<float>(0.02f, 0.98f)(random); };
    auto seconds = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::ostringstream script;
    for (int i = 0; i < 300; ++i) {
      const float kind = seconds(0, 1);
      if (kind < 0.5f) {
        script << "tap " << fraction() << " " << fraction() << "\n";
      } else if (kind < 0.8f) {
        script << "drag " << fraction() << " " << fraction() << " " << fraction() << " " << fraction() << " "
               << seconds(0.1f, 0.8f) << "\n";
      } else {
        script << "down " << fraction() << " " << fraction() << "\nwait " << seconds(0.2f, 2) << "\nup\n";
      }
      script << "wait " << seconds(0.05f, 0.6f) << "\n";
    }
    const std::string file = dir_ + "/touches_" + scene + ".script";
    std::ofstream(file) << script.str();
    EXPECT_EQ(GameRun::Play(file, std::string("--seed 3 --lang en --scene ") + scene), 0) << scene << ": " << errors_;
    EXPECT_EQ(errors_.find("[error]"), std::string::npos) << scene << ": " << errors_;
    EXPECT_EQ(errors_.find("[warning]"), std::string::npos) << scene << ": " << errors_;
  }
}

}  // namespace
