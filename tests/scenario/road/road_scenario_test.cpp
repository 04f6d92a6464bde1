// The road of one car, start-up to garage, played by the real game headless: each test
// runs in a folder of its own with a fresh data folder, and reads the saved cars back the
// way the next run of the game would.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS: these tests run the desktop build only

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const std::string kScripts = TOYCAR_TEST_DIR "/scenario/road/scripts/";
const std::string kContent = TOYCAR_BUILD_DIR "/content";
const std::string kOut = TOYCAR_BUILD_DIR "/road_scenario_out";

std::string ReadAll(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

class RoadScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kOut + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "/data'").c_str());
  }

  // The game from `scene` ("" for the start scene), screenshots of the script landing in the test's folder.
  int Play(const std::string& script, const std::string& scene = "") {
    std::string command = "cd '" + dir_ + "' && '" TOYCAR_EXE "' --headless --content '" + kContent +
                          "' --data-dir data --size 1280x720 --seed 11 --lang en --script '" + kScripts + script + "'" +
                          (scene.empty() ? "" : " --scene " + scene) + " > run.out 2> run.err";
    int status = std::system(command.c_str());
    errors_ = ReadAll(dir_ + "/run.err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The saved car list as `toycar --print-saves` shows it; null when it cannot be read.
  nlohmann::json Saves() {
    std::string command = "'" TOYCAR_EXE "' --print-saves --data-dir '" + dir_ + "/data' > '" + dir_ + "/saves.json'";
    if (std::system(command.c_str()) != 0) return nullptr;
    auto saves = nlohmann::json::parse(ReadAll(dir_ + "/saves.json"), nullptr, false);
    return saves.is_discarded() ? nlohmann::json() : saves;
  }

  bool DataHas(const std::string& file) const { return std::ifstream(dir_ + "/data/" + file).good(); }

  std::string dir_;
  std::string errors_;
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

}  // namespace
