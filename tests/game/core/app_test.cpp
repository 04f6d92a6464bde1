// The root and its managers come into being once, in order, from the "App" template.
#include <gmock/gmock.h>

#include "engine/content/instantiate.h"
#include "engine/core/registry.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_resource.h"
#include "game/core/mgr_scene.h"
#include "game/records/mgr_data.h"
#include "tests/game/game_fixture.h"

using game::App;
using game::Mgr;
using ::testing::ElementsAre;

namespace {

using AppTest = test::GameFixture;

// Names come back in child order, which is what lets ElementsAre check the order of creation as
// well as the set.
std::vector<std::string> ChildNames(engine::GameObject* o) {
  std::vector<std::string> names;
  for (auto& c : o->children()) names.push_back(c->name());
  return names;
}

TEST_F(AppTest, AccessorsYieldOneRootWithItsManagersInOrder) {
  App* app = App::MgrConfig();
  ASSERT_NE(app, nullptr);
  // A second call must hand back the same root, not build another.
  EXPECT_EQ(App::MgrConfig(), app);
  EXPECT_TRUE(Mgr::Start());
  EXPECT_EQ(app->gameObject()->name(), "App");
  EXPECT_EQ(app->appID_, 7);
  // Compares the accessor with the component found by walking the hierarchy, so a manager
  // registered from some other object would fail here.
  EXPECT_EQ(Mgr::Data(), app->gameObject()->transform().Find("MgrData")->gameObject()->GetComponent<game::MgrData>());
  EXPECT_NE(Mgr::Resource(), nullptr);
  EXPECT_NE(Mgr::Tool(), nullptr);
  EXPECT_NE(Mgr::Bundle(), nullptr);
  EXPECT_NE(Mgr::Audio(), nullptr);
  EXPECT_NE(Mgr::Prefab(), nullptr);
  EXPECT_NE(Mgr::Level(), nullptr);
  EXPECT_THAT(ChildNames(app->gameObject()),
              ElementsAre("MgrData", "MgrTool", "MgrResource", "MgrBundle", "MgrAudio", "MgrPrefab", "MgrLevel"));
  EXPECT_EQ(Mgr::Level()->gameObject()->parent(), app->gameObject());
  // Each comparison adds 0 or 1, so the sum is the number of objects named "App" among those the
  // engine visits.
  int roots = 0;
  engine->ForEachObject([&](engine::GameObject* o) { roots += o->name() == "App"; });
  EXPECT_EQ(roots, 1);
}

TEST_F(AppTest, TheRootSurvivesSceneChanges) {
  App* app = App::MgrConfig();
  engine::Scene& next = engine->CreateScene("title", false);
  engine->ReplaceScenes(next);
  EXPECT_TRUE(app->IsAlive());
  EXPECT_EQ(App::MgrConfig(), app);
}

// The template brings two managers, one of them on an object with an unrelated name. A manager is
// matched by its component, not by its object's name: "Sounds Here" serves as the audio manager
// and no "MgrAudio" child is added. Children from the template come first, then the missing
// managers in their usual order.
TEST_F(AppTest, AManagerInTheTemplateIsReusedNotDuplicated) {
  struct WithManager final : engine::ContentSource {
    std::optional<std::string> Read(const std::string& path) const override {
      if (path != "resources/App.json") return std::nullopt;
      return R"({"name":"App","components":[{"type":"App"}],"children":[
        {"name":"MgrData","components":[{"type":"MgrData"}]},
        {"name":"Sounds Here","components":[{"type":"MgrAudio"}]}]})";
    }
    bool Exists(const std::string& path) const override { return path == "resources/App.json"; }
  };
  // Must come before the first MgrConfig(), since the root is built from the template once and
  // then reused.
  engine::Resources::AddSource(std::make_shared<WithManager>());
  App* app = App::MgrConfig();
  EXPECT_THAT(ChildNames(app->gameObject()),
              ElementsAre("MgrData", "Sounds Here", "MgrTool", "MgrResource", "MgrBundle", "MgrPrefab", "MgrLevel"));
  EXPECT_EQ(Mgr::Audio()->gameObject()->name(), "Sounds Here");
}

TEST_F(AppTest, ASecondRootPlacedInASceneLeavesTheRegisteredOneAndItsManagers) {
  App* app = App::MgrConfig();
  auto car = std::make_shared<game::CarData>(3);
  // The shared pointer is compared later, so a current car replaced by an equal one would also
  // fail.
  Mgr::Data()->car_ = car;
  const std::vector<void*> managers = {Mgr::Data(),  Mgr::Tool(),   Mgr::Resource(), Mgr::Bundle(),
                                       Mgr::Audio(), Mgr::Prefab(), Mgr::Level()};
  // As a scene holding its own root would bring it.
  engine::WeakRef<engine::GameObject> second = engine::Instantiate(*engine::Resources::Load<engine::Prefab>("App"));
  // The copy is still alive right after instantiation; its removal shows once frames have run,
  // below.
  ASSERT_TRUE(second);
  EXPECT_EQ(App::MgrConfig(), app);
  const std::vector<void*> after = {Mgr::Data(),  Mgr::Tool(),   Mgr::Resource(), Mgr::Bundle(),
                                    Mgr::Audio(), Mgr::Prefab(), Mgr::Level()};
  EXPECT_EQ(after, managers);
  EXPECT_EQ(Mgr::Data()->car_, car) << "the current car is kept";
  EXPECT_TRUE(Logged("is ignored and removed; the registered one stays"));
  Frames(2);
  EXPECT_FALSE(second) << "the copy goes, with whatever it carries";
  EXPECT_EQ(Mgr::Data()->car_, car);
  // Counts by component this time, so a leftover root under another name would be found too.
  int roots = 0;
  engine->ForEachObject([&](engine::GameObject* o) { roots += o->GetComponent<App>() != nullptr; });
  EXPECT_EQ(roots, 1);
}

TEST_F(AppTest, FirstRunIsTrueOnlyOnTheFirstStartOfADevice) {
  App::MgrConfig();
  EXPECT_TRUE(App::FirstRun);
  // FirstRun is a static that must change between starts, so the root has to be created again
  // after the restart before it is read.
  Restart();
  App::MgrConfig();
  EXPECT_FALSE(App::FirstRun);
}

// An empty list alone can't tell "no cars saved" from "not read yet"; loaded() makes that
// difference, and it turns true after one frame.
TEST_F(AppTest, TheCarListIsReadOnTheFirstFrameNotDuringCreation) {
  App::MgrConfig();
  EXPECT_FALSE(Mgr::Data()->loaded());
  Frames(1);
  EXPECT_TRUE(Mgr::Data()->loaded());
  EXPECT_TRUE(Mgr::Data()->carDatas_.empty());
}

TEST_F(AppTest, SceneControllerRegistersAndTheGapYieldsABareOne) {
  auto* first = engine::GameObject::Create("MS_A")->AddComponent<game::MgrScene>();
  auto* second = engine::GameObject::Create("MS_B")->AddComponent<game::MgrScene>();
  EXPECT_EQ(Mgr::Scene(), second) << "the last controller written wins";

  // Passing null logs an error and leaves the registered controller in place.
  Mgr::SetScene(nullptr);
  EXPECT_TRUE(Logged("error: MgrScene Error!"));
  EXPECT_EQ(Mgr::Scene(), second);

  // Both controllers go with their scene, so the next access creates one in the new active scene,
  // and later accesses reuse it.
  engine->ReplaceScenes(engine->CreateScene("next", false));
  EXPECT_FALSE(first->IsAlive());
  game::MgrScene* bare = Mgr::Scene();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->gameObject()->name(), "MgrScene");
  EXPECT_EQ(bare->gameObject()->scene(), &engine->activeScene());
  EXPECT_EQ(Mgr::Scene(), bare);
}

TEST_F(AppTest, SettingOverridesApplyToTheRoot) {
  // Overrides take effect while the root is created, so they are set before MgrConfig(). They are
  // static, and clearing them afterwards keeps them from reaching later tests.
  App::SetSettingOverrides({"_AssetType=Bundle", "_AppID=12", "_ExportType=3", "_Nope=1"});
  App* app = App::MgrConfig();
  App::SetSettingOverrides({});
  EXPECT_EQ(app->assetType_, game::AssetType::Bundle);
  EXPECT_EQ(app->appID_, 12);
  EXPECT_EQ(app->exportType_, game::ExportType::AmazonPaid);
  EXPECT_TRUE(Logged("the root has no setting \"_Nope\""));
}

TEST_F(AppTest, CarOverridesSetTheCurrentCar) {
  // A bad entry doesn't stop the rest: "_Wings" is reported, and "_LeftWheelID=two" after it is
  // still examined, reported and leaves the field at 0.
  App::SetSettingOverrides({"_Car._ID=2", "_Car._TopLightID=1", "_Car._Wings=3", "_Car._LeftWheelID=two"});
  App::MgrConfig();
  App::SetSettingOverrides({});
  const game::CarData& car = *Mgr::Data()->car_;
  EXPECT_EQ(car.id_, 2);
  EXPECT_EQ(car.topLightID_, 1);
  EXPECT_EQ(car.leftWheelID_, 0);
  EXPECT_TRUE(Logged("--set _Car._Wings=3: the current car has no whole-number setting \"_Wings\""));
  EXPECT_TRUE(Logged("--set _Car._LeftWheelID=two"));
  // Names starting with "_Car." belong to the current car, so the root must not report them as
  // unknown settings of its own.
  EXPECT_FALSE(Logged("the root has no setting \"_Car."));
}

TEST_F(AppTest, ResourceFoldersByKind) {
  App::MgrConfig();
  game::MgrResource* resources = Mgr::Resource();
  EXPECT_NE(resources->Load("App"), nullptr);
  EXPECT_NE(resources->Load<engine::Prefab>("App", game::ResourceRoot::Root), nullptr);
  EXPECT_EQ(resources->Load("App", game::ResourceRoot::PrefabRoot), nullptr) << "looked for Prefabs/App";
  // A kind cast from 6 or -1 gives null, even though "App" can be loaded from the root.
  EXPECT_EQ(resources->Load("App", static_cast<game::ResourceRoot>(6)), nullptr);
  EXPECT_EQ(resources->Load("App", static_cast<game::ResourceRoot>(-1)), nullptr);
}

}  // namespace
