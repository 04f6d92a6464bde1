/*
 * Checks the animation system by stepping a real engine frame by frame and looking at the events,
 * states and poses that come out. The fixture writes small clip files to a temporary folder, makes
 * that folder the resource root and puts an event counter on one object; each test then adds an
 * animator or a skeleton animation and advances time. A last test outside the fixture runs one of
 * the game's own controllers. The expected values depend on exact frame counts, so a change to a
 * clip's length or event times shifts many of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/register.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {
namespace {

// The first frame starts a state without advancing it, so n frames from the start move a clip by
// (n - 1) / 60 s. That is why many counts below are one more than a round number, such as 31
// frames for 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// Counts the animation events it receives, by name.
class EventCounter final : public Behaviour {
 public:
  void Awake() override {
    // Events with other names are not recorded, so a clip that uses a new function name needs it
    // added here. The lambda may keep the pointer because string literals live as long as the
    // program.
    for (const char* name : {"AE_Open", "End", "AE_PlayAudio", "Start", "Jump"})
      OnMessage(name, [this, name](const MessageArg& arg) {
        calls.push_back(name);
        if (auto* s = std::get_if<std::string>(&arg)) args.push_back(*s);
        // Runs after the call is recorded, so a hook that looks at the counts sees the current
        // event included.
        if (onCall) onCall(name);
      });
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
  std::vector<std::string> calls, args;
  std::function<void(const std::string&)> onCall;
};

class Tinted final : public Behaviour {
 public:
  Color color = Color::White();
};

// A content folder of its own, with clip and controller files.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    // The registry is shared by the whole process while the fixture is built anew for each test,
    // hence the static flag.
    if (!registered) Registry::Instance().Register<Tinted, Behaviour>("AnimTinted").Field("color", &Tinted::color);
    registered = true;
    RegisterAnimComponents();
    // The test's name is part of the folder name, which keeps tests from reading or removing each
    // other's files.
    root = std::filesystem::temp_directory_path() /
           ("toycar_anim_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "resources/Animations");
    Resources::SetRoot(root.string());
    Write("open", R"({"length": 1, "events": [{"time": 0.5, "function": "AE_Open"}, {"time": 1, "function": "End"}]})");
    Write("spin", R"({"length": 1, "events": [{"time": 0, "function": "Start"}, {"time": 0.5, "function": "AE_PlayAudio", "arg": "pop"}]})");
    Write("idle", R"({"length": 2, "curves": [{"path": "Head", "property": "position", "keys": [[0, [0, 0]], [2, [4, 2]]]}]})");
    Write("short", R"({"length": 0.5, "events": [{"time": 0.25, "function": "Jump"}]})");
    Write("fade", R"({"length": 1, "curves": [{"path": "", "property": "alpha", "keys": [[0, 1], [1, 0]]},
                                               {"path": "", "property": "rotation", "keys": [[0, 0], [1, 90]]},
                                               {"path": "", "property": "scale", "keys": [[0, 1], [1, 3]]}]})");
    go = engine.CreateObject("Mushroom");
    counter = go->AddComponent<EventCounter>();
  }
  void TearDown() override {
    Resources::Reset();
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& name, const std::string& text, const char* ext = ".anim") {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // load that follows. The folder must exist already: a failed open is not reported here.
    std::ofstream(root / "resources/Animations" / (name + ext)) << text;
  }
  std::shared_ptr<AnimatorController> Controller(const std::string& text) {
    Write("test", text, ".controller");
    return Resources::Load<AnimatorController>("Animations/test");
  }
  Animator* AddAnimator(const std::string& text) {
    auto* a = go->AddComponent<Animator>();
    a->controller = Controller(text);
    // A controller that was refused shows up here as a failure of its own, rather than as puzzling
    // counts later in the test.
    EXPECT_NE(a->controller, nullptr);
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  Engine engine;
  std::filesystem::path root;
  GameObject* go = nullptr;
  EventCounter* counter = nullptr;
};

TEST_F(AnimationTest, EventFiresOnceAtItsFrame) {
  AddAnimator(R"({"states": {"Open": {"clip": "Animations/open"}}})");
  Frames(30);  // the state starts in frame 1 and advances from frame 2: 0.4833 s
  EXPECT_EQ(counter->Count("AE_Open"), 0);
  Frames(1);
  EXPECT_EQ(counter->Count("AE_Open"), 1);
  Frames(60);
  EXPECT_EQ(counter->Count("AE_Open"), 1);
  EXPECT_EQ(counter->Count("End"), 1);  // an event at the very end fires too
}

TEST_F(AnimationTest, FrameThatJumpsOverAnEventStillFiresItOnce) {
  AddAnimator(R"({"states": {"Open": {"clip": "Animations/open"}}})");
  engine.Frame(kFrame);
  // Steps of 0.3 s never land on 0.5 exactly, so an event has to be found by the span a step
  // covers and not by comparing times.
  engine.Frame(0.3f);
  EXPECT_EQ(counter->Count("AE_Open"), 0);
  engine.Frame(0.3f);  // 0.3 → 0.6 passes 0.5
  EXPECT_EQ(counter->Count("AE_Open"), 1);
  engine.Frame(0.3f);
  EXPECT_EQ(counter->Count("AE_Open"), 1);
}

TEST_F(AnimationTest, LoopingClipFiresEachEventOncePerLoop) {
  AddAnimator(R"({"states": {"Spin": {"clip": "Animations/spin", "loop": true}}})");
  // The extra frame starts the state; the other 210 advance it by 3.5 s, which ends exactly on the
  // fourth AE_PlayAudio.
  Frames(1 + 210);  // 3.5 loops
  EXPECT_EQ(counter->Count("AE_PlayAudio"), 4);  // at 0.5, 1.5, 2.5, 3.5
  EXPECT_EQ(counter->Count("Start"), 4);         // at 0, 1, 2, 3
  ASSERT_FALSE(counter->args.empty());
  EXPECT_EQ(counter->args.front(), "pop");
}

TEST_F(AnimationTest, OneLongStepOverSeveralLoopsFiresEachPass) {
  AddAnimator(R"({"states": {"Spin": {"clip": "Animations/spin", "loop": true}}})");
  engine.Frame(kFrame);
  engine.time.timeScale = 9;  // one frame of 3 s of game time
  engine.Frame(1.0f / 3.0f);
  EXPECT_EQ(counter->Count("AE_PlayAudio"), 3);
  // One more than the other event, because the step ends at 3 s, and that end counts as the start
  // of the next pass: 0, 1, 2 and 3.
  EXPECT_EQ(counter->Count("Start"), 4);
}

TEST_F(AnimationTest, BoolAndIntegerParametersDriveTransitions) {
  Animator* a = AddAnimator(R"({
    "parameters": {"IsDriving": false, "FlyType": 0},
    "defaultState": "Default",
    "states": {"Default": {"clip": "Animations/idle", "loop": true}, "Drive": {"clip": "Animations/idle", "loop": true},
               "Fly3": {"clip": "Animations/spin"}},
    "transitions": [{"from": "Default", "to": "Drive", "conditions": [{"param": "IsDriving", "op": "==", "value": true}]},
                    {"from": "Drive", "to": "Default", "conditions": [{"param": "IsDriving", "value": false}]},
                    {"from": "*", "to": "Fly3", "conditions": [{"param": "FlyType", "op": "==", "value": 3}]}]})");
  Frames(5);
  EXPECT_TRUE(a->IsInState("Default"));
  a->SetBool("IsDriving", true);
  Frames(1);
  EXPECT_TRUE(a->IsInState("Drive"));
  a->SetInteger("FlyType", 2);
  // A value of 2 does not meet the condition, so the state has to hold for several frames and not
  // just for the next one.
  Frames(3);
  EXPECT_TRUE(a->IsInState("Drive"));
  a->SetInteger("FlyType", 3);
  Frames(1);
  EXPECT_TRUE(a->IsInState("Fly3"));
  // FlyType stays 3, so the any-state condition is still true in these frames. Entering Fly3 again
  // would replay its event at time 0 and raise the count of Start.
  Frames(3);
  EXPECT_EQ(counter->Count("Start"), 1);  // any-state does not re-enter its own target
}

TEST_F(AnimationTest, ExitTimeTransitionHappensWhenTheClipEnds) {
  Animator* a = AddAnimator(R"({"states": {"Short": {"clip": "Animations/short"}, "Idle": {"clip": "Animations/idle", "loop": true}},
                                "defaultState": "Short",
                                "transitions": [{"from": "Short", "to": "Idle", "exitTime": 1}]})");
  // An exitTime of 1 is a share of the clip's length and not a second: the clip lasts 0.5 s.
  // Thirty frames reach 29/60, about 0.483 s, just short of the end.
  Frames(30);
  EXPECT_TRUE(a->IsInState("Short"));
  Frames(1);  // 0.5 s advanced
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_EQ(counter->Count("Jump"), 1);
}

TEST_F(AnimationTest, PlayChangesStateAndSpeedScalesTime) {
  Animator* a = AddAnimator(R"({"states": {"Idle": {"clip": "Animations/idle", "loop": true},
                                           "Open": {"clip": "Animations/open", "speed": 2}}})");
  Frames(2);
  a->Play("Open");
  // Holds before any further frame has run, so Play switches at once and does not wait for the
  // next update.
  EXPECT_TRUE(a->IsInState("Open"));
  Frames(16);  // 15 advancing frames at double speed: 0.5 s
  EXPECT_EQ(counter->Count("AE_Open"), 1);
  // The two calls below are meant to warn, so the echo is off while they run to keep the test
  // output readable.
  Log::SetEcho(false);
  a->Play("Nowhere");  // warns, keeps the state
  a->SetBool("Missing", true);
  Log::SetEcho(true);
  EXPECT_TRUE(a->IsInState("Open"));
}

TEST_F(AnimationTest, EventThatChangesStateStopsTheRestOfTheOldClip) {
  Animator* a = AddAnimator(R"({"states": {"Open": {"clip": "Animations/open"}, "Idle": {"clip": "Animations/idle", "loop": true}}})");
  counter->onCall = [&](const std::string& name) {
    // Play is called from inside the event, while the animator is still working through the step
    // that fired it.
    if (name == "AE_Open") a->Play("Idle");
  };
  engine.Frame(kFrame);
  // Makes the next frame 3 * 1/3 = 1 s long, which covers AE_Open at 0.5 and End at 1. End must be
  // dropped because its clip is no longer the current one.
  engine.time.timeScale = 3;
  engine.Frame(1.0f / 3.0f);  // one step over both events
  EXPECT_EQ(counter->Count("AE_Open"), 1);
  EXPECT_EQ(counter->Count("End"), 0);
  EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimationTest, CurvesPoseChildrenAndFields) {
  GameObject* head = engine.CreateObject("Head", go);
  auto* tint = go->AddComponent<Tinted>();
  AddAnimator(R"({"states": {"Idle": {"clip": "Animations/idle", "loop": true}, "Fade": {"clip": "Animations/fade"}}})");
  // Halfway between the keys (0, 0) and (4, 2) is (2, 1). The curve's path "Head" names the child
  // that it moves.
  Frames(61);  // 1 s into a 2 s walk
  EXPECT_NEAR(head->transform().localPosition().x, 2, 1e-3);
  EXPECT_NEAR(head->transform().localPosition().y, 1, 1e-3);
  go->GetComponent<Animator>()->Play("Fade");
  // Thirty advancing frames reach 0.5 s of a 1 s clip, so each curve is at its middle: alpha from
  // 1 to 0 gives 0.5, rotation from 0 to 90 gives 45, and scale from 1 to 3 gives 2. The alpha
  // ends up in the color field that SetUp registered for Tinted.
  Frames(31);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3);
  EXPECT_NEAR(go->transform().localEulerAngles().z, 45, 1e-2);
  EXPECT_NEAR(go->transform().localScale().x, 2, 1e-3);
}

TEST_F(AnimationTest, DisabledAnimatorHoldsItsStateAndPose) {
  Animator* a = AddAnimator(R"({"states": {"Open": {"clip": "Animations/open"}}})");
  // Nine of these frames advance the clip, and the 21 after it is enabled again bring the total to
  // 30, or 0.5 s. The event would come too late if enabling restarted the state, and too early if
  // the 100 disabled frames counted.
  Frames(10);
  a->SetEnabled(false);
  Frames(100);
  EXPECT_EQ(counter->Count("AE_Open"), 0);
  a->SetEnabled(true);
  Frames(21);
  EXPECT_EQ(counter->Count("AE_Open"), 1);
}

TEST_F(AnimationTest, TimeScaleZeroHoldsAnimators) {
  AddAnimator(R"({"states": {"Open": {"clip": "Animations/open"}}})");
  engine.time.timeScale = 0;
  // At normal speed this would be 1.65 s, well past the event at 0.5.
  Frames(100);
  EXPECT_EQ(counter->Count("AE_Open"), 0);
}

TEST_F(AnimationTest, BadClipsAndControllersAreRefused) {
  // The first group covers an unknown property, key times that run backwards, a negative time,
  // text in place of a number, an event without a function, an event past the clip's length and a
  // top level that is not an object. In the second, 1e39 is valid as a double but above the
  // largest float, about 3.4e38, and 1e400 is beyond a double as well.
  const char* clips[] = {
      R"({"curves": [{"property": "wobble", "keys": [[0, 1]]}]})",
      R"({"curves": [{"property": "position", "keys": [[1, [0, 0]], [0, [1, 1]]]}]})",
      R"({"curves": [{"property": "rotation", "keys": [[-1, 0]]}]})",
      R"({"curves": [{"property": "alpha", "keys": [[0, "half"]]}]})",
      R"({"events": [{"time": 0.5}]})",
      R"({"length": 0.5, "events": [{"time": 1, "function": "End"}]})",
      R"([1, 2])",
      // Keys of the wrong kind and numbers out of range.
      R"({"curves": [{"path": 3, "property": "alpha", "keys": [[0, 1]]}]})",
      R"({"curves": [{"property": "alpha", "keys": [[0, 1e39]]}]})",
      R"({"events": [{"time": 0, "function": ["End"]}]})",
      R"({"length": 1e400})",
      "",
  };
  for (const char* text : clips) {
    std::string error;
    EXPECT_EQ(AnimationClip::Parse(text, error), nullptr) << text;
    EXPECT_FALSE(error.empty());
  }
  // Among the less obvious entries, one compares an integer parameter with a bool, and one has an
  // any-state transition with neither a condition nor an exit time, so nothing would say when to
  // take it. 4294967296 is 2 to the 32nd and does not fit a 32-bit integer.
  const char* controllers[] = {
      R"({"states": {}})",
      R"({"states": {"A": {"clip": "Animations/missing"}}})",
      R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
      R"({"parameters": {"n": 0}, "states": {"A": {}}, "transitions": [{"from": "*", "to": "A", "conditions": [{"param": "n", "value": true}]}]})",
      R"({"states": {"A": {}}, "transitions": [{"from": "*", "to": "A"}]})",
      R"({"states": {"A": {"loop": "yes"}}})",
      R"({"states": {"A": {"speed": 1e39}}})",
      R"({"states": {"A": {"clip": 4}}})",
      R"({"states": {"A": {}}, "defaultState": 1})",
      R"({"parameters": {"n": 4294967296}, "states": {"A": {}}})",
      R"({"states": {"A": {}}, "transitions": [{"from": 1, "to": "A", "exitTime": 1}]})",
  };
  for (const char* text : controllers) {
    // Declared inside the loop, so a message left by the previous entry cannot satisfy the check
    // that this one gave a reason.
    std::string error;
    EXPECT_EQ(AnimatorController::Parse(text, error), nullptr) << text;
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // A name that climbs out of the resource root with ".." must not load.
  EXPECT_EQ(Resources::Load(typeid(AnimationClip), "../../etc/passwd", error), nullptr);
  // A thousand nested arrays are far over the limit of 128. The exact message is compared, to show
  // that the depth check refused the text and not some later rule about curves.
  std::string deep = std::string(1000, '[') + std::string(1000, ']');
  EXPECT_EQ(AnimationClip::Parse(R"({"curves": )" + deep + "}", error), nullptr);
  EXPECT_EQ(error, "nested deeper than 128 levels");
}

TEST_F(AnimationTest, QueuedSkeletonAnimationPlaysAfterTheFirst) {
  auto* s = go->AddComponent<SkeletonAnimation>();
  ASSERT_TRUE(s->SetAnimation(0, "short", false));
  // With a delay of 0 the queued entry waits for the first to end, here at 0.5 s.
  ASSERT_TRUE(s->AddAnimation(0, "spin", true, 0));
  EXPECT_EQ(s->QueuedCount(0), 1);
  Frames(30);
  EXPECT_EQ(s->CurrentAnimation(0), "short");
  EXPECT_EQ(counter->Count("Jump"), 1);
  Frames(1);  // 0.5 s: "short" has played once
  EXPECT_EQ(s->CurrentAnimation(0), "spin");
  EXPECT_EQ(s->QueuedCount(0), 0);
  EXPECT_EQ(counter->Count("Start"), 1);
  // Two seconds of a 1 s loop add the starts at 1 and 2 to the one at 0, which makes three.
  Frames(120);
  EXPECT_EQ(s->CurrentAnimation(0), "spin");  // looping now
  EXPECT_EQ(counter->Count("Start"), 3);
  ASSERT_TRUE(s->SetAnimation(0, "short", false));  // replaces and clears the queue
  // About twice the length of "short". Nothing is queued behind it, so it stays current after it
  // has ended.
  Frames(60);
  EXPECT_EQ(s->CurrentAnimation(0), "short");
}

TEST_F(AnimationTest, SkeletonDelayCountsFromTheStartOfThePreviousEntry) {
  auto* s = go->AddComponent<SkeletonAnimation>();
  s->SetAnimation(0, "idle", true);
  s->AddAnimation(0, "short", false, 0.25f);
  // Fifteen frames reach 14/60, about 0.233 s, and the next one reaches 0.25. The first entry
  // loops and the switch comes well inside its 2 s, so the delay alone triggers it.
  Frames(15);
  EXPECT_EQ(s->CurrentAnimation(0), "idle");
  Frames(1);
  EXPECT_EQ(s->CurrentAnimation(0), "short");
  Log::SetEcho(false);
  // An unknown animation and a track number of 99 are both refused through the return value, with
  // the echo off around them.
  EXPECT_FALSE(s->SetAnimation(0, "nothing", true));
  EXPECT_FALSE(s->SetAnimation(99, "short", true));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(AnimationContentTest, DriverControllerOfTheGameLoadsAndRuns) {
  Engine engine;
  RegisterAnimComponents();
  // The two literals are joined by the compiler, so TOYCAR_TEST_DIR has to be defined as a quoted
  // string.
  Resources::SetRoot(TOYCAR_TEST_DIR "/../content");
  GameObject* dino = engine.CreateObject("Dino");
  for (const char* part : {"Head", "Body", "Arm", "Tail"}) engine.CreateObject(part, dino);
  auto* a = dino->AddComponent<Animator>();
  a->controller = Resources::Load<AnimatorController>("Animations/dino");
  ASSERT_NE(a->controller, nullptr);
  engine.Frame(kFrame);
  EXPECT_TRUE(a->IsInState("Default"));
  a->Play("Surprise");
  const float clip = a->controller->FindState("Surprise")->clip->length;
  // The cast drops a fraction of a frame and the first frame only starts the state; the 5 extra
  // frames cover both. A clip of 1.25 s would get 75 + 5 = 80 frames.
  for (int i = 0; i < static_cast<int>(clip * 60) + 5; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(a->IsInState("Default"));  // back after the clip
  a->SetBool("IsDriving", true);
  engine.Frame(kFrame);
  EXPECT_TRUE(a->IsInState("Drive"));
  // There is no fixture here to put the resource root back, so the test does it itself.
  Resources::Reset();
}

}  // namespace
}  // namespace engine
