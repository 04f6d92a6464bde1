// The root and its managers come into being once, in order, from the "App" template.
#include <gmock/gmock.h>

#include "engine/content/instantiate.h"
#include "engine/core/registry.h"
#include "game/core/app.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_resource.h"
#include "game/records/mgr_data.h"
#include "tests/game/game_fixture.h"

using game::App;
using ::testing::ElementsAre;

namespace {

using AppTest = test::GameFixture;

// Checks how the App root comes into being on first use, finds or adds its managers, outlives
// scenes, turns away a second root and takes setting overrides. Creation is set off by an
// accessor, so whatever should affect it, such as a content source or overrides, has to be in
// place before the first call. The helper here lists child names in child order, which lets one
// comparison cover both which managers exist and how they are ordered.
std::vector<std::string> ChildNames(engine::GameObject* o) {
  std::vector<std::string> names;
  for (auto& c : o->children()) names.push_back(c->name());
  return names;
}

TEST_F(AppTest, AccessorsYieldOneRootWithItsManagersInOrder) {
  App* app = App::MgrConfig();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(App::MgrConfig(), app);
  EXPECT_TRUE(App::CheckPreExist());
  EXPECT_EQ(app->gameObject()->name(), "App");
  EXPECT_EQ(app->_AppID, 7);
  // Comparing with the component found by path shows that the accessor gives the manager under
  // this root, not just some manager.
  EXPECT_EQ(App::MgrData(), app->gameObject()->transform().Find("MgrData")->gameObject()->GetComponent<game::MgrData>());
  EXPECT_NE(App::MgrResource(), nullptr);
  EXPECT_NE(App::MgrTool(), nullptr);
  EXPECT_NE(App::MgrBundle(), nullptr);
  EXPECT_NE(App::MgrAudio(), nullptr);
  EXPECT_NE(App::MgrPrefab(), nullptr);
  EXPECT_NE(App::MgrLevel(), nullptr);
  EXPECT_THAT(ChildNames(app->gameObject()),
              ElementsAre("MgrData", "MgrTool", "MgrResource", "MgrBundle", "MgrAudio", "MgrPrefab", "MgrLevel"));
  EXPECT_EQ(App::MgrLevel()->gameObject()->parent(), app->gameObject());
  // Counted over the whole engine, because a stray second root would not show through the
  // accessors.
  int roots = 0;
  engine->ForEachObject([&](engine::GameObject* o) { roots += o->name() == "App"; });
  EXPECT_EQ(roots, 1);
}

TEST_F(AppTest, TheRootSurvivesSceneChanges) {
  App* app = App::MgrConfig();
  engine::Scene& next = engine->CreateScene("title", false);
  engine->ReplaceScenes(next);
  EXPECT_TRUE(app->IsAlive());
  // The accessor must find the old root again; a freshly made one would pass a mere null check.
  EXPECT_EQ(App::MgrConfig(), app);
}

TEST_F(AppTest, AManagerInTheTemplateIsReusedNotDuplicated) {
  // The audio manager sits on an object with another name, so reuse has to go by component and not
  // by object name.
  struct WithManager final : engine::ContentSource {
    std::optional<std::string> Read(const std::string& path) const override {
      if (path != "resources/App.json") return std::nullopt;
      return R"({"name":"App","components":[{"type":"App"}],"children":[
        {"name":"MgrData","components":[{"type":"MgrData"}]},
        {"name":"Sounds Here","components":[{"type":"MgrAudio"}]}]})";
    }
    bool Exists(const std::string& path) const override { return path == "resources/App.json"; }
  };
  // Added before the first accessor call, since creation reads the template.
  engine::Resources::AddSource(std::make_shared<WithManager>());
  App* app = App::MgrConfig();
  EXPECT_THAT(ChildNames(app->gameObject()),
              ElementsAre("MgrData", "Sounds Here", "MgrTool", "MgrResource", "MgrBundle", "MgrPrefab", "MgrLevel"));
  EXPECT_EQ(App::MgrAudio()->gameObject()->name(), "Sounds Here");
}

TEST_F(AppTest, ASecondRootPlacedInASceneLeavesTheRegisteredOneAndItsManagers) {
  App* app = App::MgrConfig();
  auto car = std::make_shared<game::CarData>(3);
  App::MgrData()->_Car = car;
  // Plain addresses, because the managers differ in type; a manager replaced by an equal one would
  // still show.
  const std::vector<void*> managers = {App::MgrData(),  App::MgrTool(),   App::MgrResource(), App::MgrBundle(),
                                       App::MgrAudio(), App::MgrPrefab(), App::MgrLevel()};
  // As a scene holding its own root would bring it.
  engine::WeakRef<engine::GameObject> second = engine::Instantiate(*engine::Resources::Load<engine::Prefab>("App"));
  ASSERT_TRUE(second);
  EXPECT_EQ(App::MgrConfig(), app);
  const std::vector<void*> after = {App::MgrData(),  App::MgrTool(),   App::MgrResource(), App::MgrBundle(),
                                    App::MgrAudio(), App::MgrPrefab(), App::MgrLevel()};
  EXPECT_EQ(after, managers);
  EXPECT_EQ(App::MgrData()->_Car, car) << "the current car is kept";
  EXPECT_TRUE(Logged("is ignored and removed; the registered one stays"));
  // The copy is still there right after it is made, so its removal needs frames to take effect.
  Frames(2);
  EXPECT_FALSE(second) << "the copy goes, with whatever it carries";
  EXPECT_EQ(App::MgrData()->_Car, car);
  int roots = 0;
  // Counted by component this time, so a second root would be found under any object name.
  engine->ForEachObject([&](engine::GameObject* o) { roots += o->GetComponent<App>() != nullptr; });
  EXPECT_EQ(roots, 1);
}

TEST_F(AppTest, FirstRunIsTrueOnlyOnTheFirstStartOfADevice) {
  App::MgrConfig();
  EXPECT_TRUE(App::FirstRun);
  // The second start must find what the first one left behind, or FirstRun would be true again.
  Restart();
  App::MgrConfig();
  EXPECT_FALSE(App::FirstRun);
}

TEST_F(AppTest, TheCarListIsReadOnTheFirstFrameNotDuringCreation) {
  App::MgrConfig();
  EXPECT_FALSE(App::MgrData()->loaded());
  Frames(1);
  EXPECT_TRUE(App::MgrData()->loaded());
  // The list is empty here although it has been read, so an empty list does not mean that loading
  // is still to come.
  EXPECT_TRUE(App::MgrData()->_CarDatas.empty());
}

TEST_F(AppTest, SceneControllerRegistersAndTheGapYieldsABareOne) {
  auto* first = engine::GameObject::Create("MS_A")->AddComponent<game::MgrScene>();
  auto* second = engine::GameObject::Create("MS_B")->AddComponent<game::MgrScene>();
  EXPECT_EQ(App::MgrScene(), second) << "the last controller written wins";

  App::SetMgrScene(nullptr);
  EXPECT_TRUE(Logged("error: MgrScene Error!"));
  // A null is refused with an error and leaves the last controller registered.
  EXPECT_EQ(App::MgrScene(), second);

  engine->ReplaceScenes(engine->CreateScene("next", false));
  EXPECT_FALSE(first->IsAlive());
  // Both controllers went with their scene, so the accessor has to notice the dead one and make
  // another in the active scene.
  game::MgrScene* bare = App::MgrScene();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->gameObject()->name(), "MgrScene");
  EXPECT_EQ(bare->gameObject()->scene(), &engine->activeScene());
  EXPECT_EQ(App::MgrScene(), bare);
}

TEST_F(AppTest, SettingOverridesApplyToTheRoot) {
  App::SetSettingOverrides({"_AssetType=Bundle", "_AppID=12", "_ExportType=3", "_Nope=1"});
  App* app = App::MgrConfig();
  // Emptied as soon as the root exists, because the overrides are not tied to this test and would
  // reach the next root created.
  App::SetSettingOverrides({});
  EXPECT_EQ(app->_AssetType, game::AssetType::Bundle);
  EXPECT_EQ(app->_AppID, 12);
  // An enum setting takes a number as well as a name: 3 arrives as AmazonPaid, while Bundle was
  // given by name.
  EXPECT_EQ(app->_ExportType, game::ExportType::AmazonPaid);
  EXPECT_TRUE(Logged("the root has no setting \"_Nope\""));
}

TEST_F(AppTest, CarOverridesSetTheCurrentCar) {
  // Two valid entries, one unknown field and one value that is no whole number; the bad ones must
  // not stop the good ones.
  App::SetSettingOverrides({"_Car._ID=2", "_Car._TopLightID=1", "_Car._Wings=3", "_Car._LeftWheelID=two"});
  App::MgrConfig();
  App::SetSettingOverrides({});
  const game::CarData& car = *App::MgrData()->_Car;
  EXPECT_EQ(car._ID, 2);
  EXPECT_EQ(car._TopLightID, 1);
  EXPECT_EQ(car._LeftWheelID, 0);
  EXPECT_TRUE(Logged("--set _Car._Wings=3: the current car has no whole-number setting \"_Wings\""));
  EXPECT_TRUE(Logged("--set _Car._LeftWheelID=two"));
  // Entries for the car are handled apart and must not be reported a second time as unknown root
  // settings.
  EXPECT_FALSE(Logged("the root has no setting \"_Car."));
}

TEST_F(AppTest, ResourceFoldersByKind) {
  App::MgrConfig();
  game::MgrResource* resources = App::MgrResource();
  EXPECT_NE(resources->Load("App"), nullptr);
  EXPECT_NE(resources->Load<engine::Prefab>("App", game::ResourceRoot::Root), nullptr);
  EXPECT_EQ(resources->Load("App", game::ResourceRoot::PrefabRoot), nullptr) << "looked for Prefabs/App";
  // Numbers that name no folder kind must give null, both above and below the range.
  EXPECT_EQ(resources->Load("App", static_cast<game::ResourceRoot>(6)), nullptr);
  EXPECT_EQ(resources->Load("App", static_cast<game::ResourceRoot>(-1)), nullptr);
}

}  // namespace
