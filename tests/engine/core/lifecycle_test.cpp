// The order in which behaviours hear about their own life.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"

using engine::Engine;
using engine::GameObject;
using test::AddRecorder;
using test::Recorder;
using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& j : journal)
    if (j.rfind(prefix, 0) == 0) out.push_back(j);
  return out;
}

TEST(Lifecycle, AwakeAndEnableAtCreationStartOnTheFirstFrame) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* o = GameObject::Create("Car");
  AddRecorder(o, journal, "a");
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));

  engine.Frame(kFrame);
  // 1/60 s is less than one fixed step: no FixedUpdate yet.
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
}

TEST(Lifecycle, FixedStepsFollowGameTime) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  AddRecorder(GameObject::Create("Car"), journal, "a")->recordFixed = true;
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  // One second of game time holds fifty 0.02 s steps.
  auto fixed = std::count(journal.begin(), journal.end(), "a:FixedUpdate");
  EXPECT_EQ(fixed, 50);

  engine.time.timeScale = 0;
  journal.clear();
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:FixedUpdate"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Update"), 30);
  EXPECT_DOUBLE_EQ(engine.time.unscaledTime, 90 * static_cast<double>(kFrame));
}

TEST(Lifecycle, ObjectCreatedDuringAFrameStartsOnTheNextOne) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  Recorder* spawner = AddRecorder(GameObject::Create("Spawner"), journal, "s");
  spawner->onUpdate = [&](Recorder& self) {
    if (engine.time.frameCount == 1) AddRecorder(GameObject::Create("Child", self.gameObject()), journal, "c");
  };
  engine.Frame(kFrame);
  EXPECT_THAT(Only(journal, "c:"), ElementsAre("c:Awake", "c:OnEnable"));
  engine.Frame(kFrame);
  EXPECT_THAT(Only(journal, "c:"), ElementsAre("c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"));
}

TEST(Lifecycle, InactiveObjectWakesWhenActivatedAndChildrenFollowParents) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* parent = GameObject::Create("Parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("Child", parent);
  AddRecorder(parent, journal, "p");
  AddRecorder(child, journal, "c");
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  engine.Frame(kFrame);
  EXPECT_TRUE(journal.empty());

  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"));
  journal.clear();
  parent->SetActive(false);
  EXPECT_THAT(journal, ElementsAre("p:OnDisable", "c:OnDisable"));
  journal.clear();
  engine.Frame(kFrame);
  EXPECT_TRUE(journal.empty()) << "disabled before its first frame: no Start, no Update";
}

TEST(Lifecycle, DisabledBehaviourAwakesButWaitsForEnableToStart) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* o = GameObject::Create("Car");
  auto owned = std::make_unique<Recorder>();
  owned->journal = &journal;
  owned->label = "a";
  owned->SetEnabled(false);
  auto* r = static_cast<Recorder*>(o->AddComponent(std::move(owned)));
  engine.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("a:Awake"));

  r->SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
  journal.clear();
  r->SetEnabled(false);
  r->SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"));
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject* car = GameObject::Create("Car");
  AddRecorder(car, journal, "c");
  journal.clear();
  car->transform().SetParent(&hidden->transform());
  EXPECT_THAT(journal, ElementsAre("c:OnDisable"));
  EXPECT_FALSE(car->activeInHierarchy());
  car->transform().SetParent(nullptr);
  EXPECT_TRUE(car->activeInHierarchy());
  EXPECT_EQ(car->scene(), &engine.activeScene());
}

TEST(Lifecycle, PersistentObjectsSurviveSceneChanges) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* root = GameObject::Create("App");
  GameObject* manager = GameObject::Create("MgrAudio", root);
  engine.DontDestroyOnLoad(root);
  GameObject* prop = GameObject::Create("Prop");
  AddRecorder(prop, journal, "prop");
  engine::WeakRef<GameObject> managerRef = manager, propRef = prop;

  engine::Scene& next = engine.CreateScene("title", false);
  engine.ReplaceScenes(next);
  EXPECT_TRUE(managerRef);
  EXPECT_FALSE(propRef);
  EXPECT_THAT(journal, ElementsAre("prop:Awake", "prop:OnEnable", "prop:OnDisable", "prop:OnDestroy"));
  EXPECT_EQ(&engine.activeScene(), &next);
  EXPECT_EQ(GameObject::Find("App/MgrAudio"), manager);
}

TEST(Lifecycle, ApplicationPauseAndQuitReachEveryAwakeBehaviour) {
  Engine engine;
  struct Listener final : engine::Behaviour {
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
  };
  auto* l = GameObject::Create("A")->AddComponent<Listener>();
  engine.SetPaused(true);
  engine.SetPaused(false);
  engine.NotifyQuit();
  EXPECT_THAT(l->heard, ElementsAre("pause", "resume", "quit"));
}

// Behaviours that leave a frame call as the engine gives it are called once and then no
// more; the others must keep being called every frame, also after some of the quiet ones
// are removed or switched off and on, and the list is closed up around them.
TEST(Lifecycle, EmptyFrameCallsStopWithoutSkippingTheBehavioursBesideThem) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  struct Quiet final : engine::Behaviour {};
  std::vector<Quiet*> quiet;
  std::vector<Recorder*> busy;
  for (int i = 0; i < 4; ++i) {
    quiet.push_back(GameObject::Create("Quiet " + std::to_string(i))->AddComponent<Quiet>());
    busy.push_back(AddRecorder(GameObject::Create("Busy " + std::to_string(i)), journal, "b" + std::to_string(i)));
  }
  auto updatesPerFrame = [&](int frames) {
    journal.clear();
    for (int f = 0; f < frames; ++f) engine.Frame(kFrame);
    std::vector<long> counts;
    for (int i = 0; i < 4; ++i)
      counts.push_back(std::count(journal.begin(), journal.end(), "b" + std::to_string(i) + ":Update"));
    return counts;
  };
  EXPECT_THAT(updatesPerFrame(3), ElementsAre(3, 3, 3, 3));
  engine::Destroy(quiet[0]->gameObject());
  engine::Destroy(quiet[2]);
  busy[1]->SetEnabled(false);
  EXPECT_THAT(updatesPerFrame(1), ElementsAre(1, 0, 1, 1));
  busy[1]->SetEnabled(true);
  quiet[3]->SetEnabled(false);
  quiet[3]->SetEnabled(true);
  EXPECT_THAT(updatesPerFrame(3), ElementsAre(3, 3, 3, 3));
}

}  // namespace
