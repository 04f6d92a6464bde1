// The content check finds every scene the game would change to by name and the content
// lacks: those of the flow between screens and those that buttons name.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/menus/scene_names.h"

namespace {

namespace fs = std::filesystem;

class SceneNamesTest : public ::testing::Test {
 protected:
  SceneNamesTest() {
    fs::remove_all(root);
    for (const char* scene : game::kFlowScenes) Write(std::string("scenes/") + scene + ".json", "{}");
  }
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }
  std::vector<std::string> Faults() {
    std::vector<engine::ContentError> errors;
    game::CheckNamedScenes(root.string(), errors);
    std::vector<std::string> texts;
    for (auto& e : errors) texts.push_back(e.Text());
    return texts;
  }
  // A folder of each test's own: the tests of this file run side by side.
  fs::path root = fs::path(TOYCAR_BUILD_DIR) / "test-data" /
                  (std::string("SceneNames.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SceneNamesTest, EveryFlowSceneAndEveryButtonTargetIsThere) {
  Write("scenes/selectexp.json", R"({"scene":"selectexp","objects":[{"name":"UI","children":[
      {"name":"Exp1","components":[{"type":"ExpButton","_ExpName":"exp1"}]},
      {"name":"Home","components":[{"type":"Home","_NextLevel":"newcar"}]}]}]})");
  Write("scenes/exp1.json", R"({"scene":"exp1","objects":[]})");
  EXPECT_THAT(Faults(), ::testing::IsEmpty());
}

TEST_F(SceneNamesTest, AMissingSceneIsListedWithWhoNamesIt) {
  fs::remove(root / "scenes/Loading.json");
  fs::remove(root / "scenes/newcar.json");
  Write("scenes/selectexp.json", R"({"scene":"selectexp","objects":[{"name":"UI","children":[
      {"name":"Exp1","components":[{"type":"ExpButton","_ExpName":"exp1"}]},
      {"name":"Exp2","components":[{"type":"ExpButton","_ExpName":"exp2"}]},
      {"name":"Home","components":[{"type":"Home","_NextLevel":"newcar"}]}]}]})");
  Write("scenes/exp1.json", R"({"scene":"exp1","objects":[]})");
  // A template copy that points its button elsewhere, and another component's field of
  // the same name that holds an object path, not a scene.
  Write("resources/Prefabs/Row.json", R"({"name":"Row","children":[
      {"template":"Prefabs/Button","name":"Third","set":{"":{"ExpButton._ExpName":"exp3"}}},
      {"name":"Finish","components":[{"type":"Finish","_NextLevel":"Finish Holder/Finish"}]}]})");
  EXPECT_THAT(Faults(), ::testing::UnorderedElementsAre(
                            "scenes/newcar.json: missing: the game changes to this scene by name",
                            "scenes/Loading.json: missing: the game changes to this scene by name",
                            "scenes/selectexp.json: UI/Exp2: ExpButton._ExpName names the scene \"exp2\", which "
                            "the content lacks",
                            "scenes/selectexp.json: UI/Home: Home._NextLevel names the scene \"newcar\", which the "
                            "content lacks",
                            "resources/Prefabs/Row.json: Row/Third: ExpButton._ExpName names the scene \"exp3\", "
                            "which the content lacks"));
}

}  // namespace
