// Timed calls and pulses: delayed and random calls, press, shake and collection flights.
#include <gmock/gmock.h>

#include <cmath>
#include <utility>

#include "engine/core/random.h"
#include "engine/gesture/finger_gestures.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "tests/game/game_fixture.h"

using game::Mgr;
using game::TimedCalls;

namespace {

// Steps a test engine frame by frame and checks which callbacks have run and how far a tweened
// object has scaled or moved. The fixture seeds the random generator and takes the shared
// TimedCalls from Mgr, so pending calls are registered first and frames run afterwards to let them
// fire. RunUntil moves to an absolute moment of game time, and PeakScale samples an object's x
// scale over a window of it, which catches growth that has already gone again when the window
// ends. Tolerances are counted in frames of this length, because a call can only fire on a frame.
constexpr float kFrame = 1.0f / 60.0f;

class ToolTest : public test::GameFixture {
 protected:
  ToolTest() {
    // A fixed seed repeats the same draws on each run, so a failing gap can be reproduced.
    engine::Random::Seed(1234);
    tool = Mgr::Tool();
  }
  // The argument is a moment of game time, not a length, and a moment already reached runs no
  // frame. The 1e-6 slack keeps rounding in the summed frame times from adding a frame: a clock at
  // 0.9999999 counts as 1.
  void RunUntil(double seconds) {
    while (engine->time.time + 1e-6 < seconds) Frames(1);
  }
  TimedCalls* tool = nullptr;
};

TEST_F(ToolTest, ARandomCallFiresWithinItsBoundsUntilItsOwnerGoes) {
  engine::GameObject* prop = engine::GameObject::Create("Prop");
  std::vector<double> firedAt;
  std::vector<float> told;
  tool->RandomMethod(prop, std::function<void(float)>([&](float d) {
                       firedAt.push_back(engine->time.time);
                       told.push_back(d);
                     }),
                     2, 4);
  RunUntil(30);
  // The longest wait is 4 s plus two frames, about 4.03 s, so seven firings are due by about 28.2
  // s even with the slowest draws.
  ASSERT_GE(firedAt.size(), 7u);
  EXPECT_LE(firedAt[0], 4 + 2 * kFrame);
  for (size_t i = 1; i < firedAt.size(); ++i) {
    double gap = firedAt[i] - firedAt[i - 1];
    // The callback is told the wait that has just ended, not the next one, so told[i] belongs to
    // the gap between firings i - 1 and i. The loop starts at 1 because the first firing has no
    // gap before it.
    EXPECT_GE(told[i], 2);
    EXPECT_LE(told[i], 4);
    // The firing frame adds no time: the gap is the told length plus at most two frames.
    EXPECT_GE(gap, told[i] - 1e-3) << i;
    EXPECT_LE(gap, told[i] + 2 * kFrame + 1e-3) << i;
  }
  size_t fired = firedAt.size();
  engine::Destroy(prop);
  Frames(2);  // gone at the end of the first frame, dropped by the check of the next
  EXPECT_TRUE(tool->m_RMPool.empty());
  // Ten more seconds hold at least two waits of 4 s, so a call that outlived its owner would show
  // up here.
  RunUntil(40);
  EXPECT_EQ(firedAt.size(), fired);
}

// Removing the first entry moves the second to index 0. A loop that still stepped on after the
// removal would pass over it, and its clock would lose one frame.
TEST_F(ToolTest, TheEntryAfterADestroyedOwnerStillAdvancesThatFrame) {
  engine::GameObject* first = engine::GameObject::Create("First");
  engine::GameObject* second = engine::GameObject::Create("Second");
  // Waits of 5 to 6 s are far longer than the two frames run here, so no firing disturbs LastTime.
  tool->RandomMethod(first, [] {}, 5, 6);
  tool->RandomMethod(second, [] {}, 5, 6);
  Frames(1);
  float before = tool->m_RMPool[1].LastTime;
  // Destroyed at once, so the owner is already gone when the next frame checks the pool; a
  // deferred destroy would take effect only at the end of that frame.
  engine::DestroyImmediate(first);
  Frames(1);
  ASSERT_EQ(tool->m_RMPool.size(), 1u);
  EXPECT_FLOAT_EQ(tool->m_RMPool[0].LastTime, before + kFrame);
}

TEST_F(ToolTest, ClearCancelsAPendingDelayedCallAndTheRandomCalls) {
  int delayed = 0, random = 0;
  tool->YieldMethod(3, [&] { ++delayed; });
  // The owner stays alive throughout, which leaves Clear as the only thing that can stop this
  // call.
  tool->RandomMethod(engine::GameObject::Create("Prop"), [&] { ++random; }, 0.1f, 0.2f);
  RunUntil(1);
  EXPECT_GT(random, 0);
  tool->Clear();
  int randomAtClear = random;
  // Five seconds is past the 3 s the delayed call was due at, so a call that survived Clear would
  // have run by now.
  RunUntil(5);
  EXPECT_EQ(delayed, 0);
  EXPECT_EQ(random, randomAtClear);
  EXPECT_TRUE(tool->m_RMPool.empty());
}

// Runs a callback in its first Update.
class OnFirstUpdate final : public engine::Behaviour {
 public:
  std::function<void()> run;
  void Update() override {
    // The exchange empties the member before the call, so later frames find nothing to run, and
    // the function stays alive as a temporary while it executes.
    if (run) std::exchange(run, nullptr)();
  }
};

// Three kinds of wait are asked for in one Update: half a second, a delay of zero, which means the
// next frame, and no delay argument, which means the end of the current frame. They run in order
// of due time, not in the order asked.
TEST_F(ToolTest, DelayedCallsRunOnTimeAndOutliveTheirCaller) {
  std::vector<std::string> order;
  auto frame = [&] { return std::to_string(engine->time.frameCount); };
  auto* caller = engine::GameObject::Create("Caller")->AddComponent<OnFirstUpdate>();
  caller->run = [&] {
    order.push_back("asked in frame " + frame());
    tool->YieldMethod(0.5f, [&] { order.push_back("late " + std::to_string(engine->time.time >= 0.5 - 1e-6)); });
    tool->YieldMethod(0, [&] { order.push_back("next frame " + frame()); });
    tool->YieldMethod([&] { order.push_back("end of frame " + frame()); });
    // The asking object destroys itself right after the requests, so the later two calls can only
    // run if they do not depend on it.
    engine::Destroy(caller->gameObject());
  };
  Frames(1);
  EXPECT_THAT(order, ::testing::ElementsAre("asked in frame 1", "end of frame 1"));
  Frames(1);
  EXPECT_THAT(order, ::testing::ElementsAre("asked in frame 1", "end of frame 1", "next frame 2"));
  RunUntil(0.6);
  EXPECT_THAT(order, ::testing::ElementsAre("asked in frame 1", "end of frame 1", "next frame 2", "late 1"));
}

// Largest x scale seen between two moments of game time.
float PeakScale(ToolTest* t, engine::GameObject* o, double from, double to, const std::function<void()>& frame) {
  // A window in which no frame falls gives 0.
  float peak = 0;
  while (engine::GameTime().time + 1e-6 < to) {
    frame();
    // Frames before the window still run but are not sampled, so an earlier movement does not
    // count towards the peak.
    if (engine::GameTime().time >= from) peak = std::max(peak, o->transform().localScale().x);
  }
  (void)t;
  return peak;
}

TEST_F(ToolTest, ASecondShakeWithinHalfASecondIsIgnored) {
  struct Case {
    double gap;
    bool secondShakes;
  };
  for (Case c : {Case{0.2, false}, Case{0.6, true}}) {
    engine::GameObject* button = engine::GameObject::Create("Button");
    // Game time runs on from one case to the next, so the moments are measured from here and not
    // from zero.
    const double start = engine->time.time;
    tool->TweenShake(button);
    RunUntil(start + c.gap);
    tool->TweenShake(button);
    // Sampling starts half a second after the first shake, when that one is over. With a gap of
    // 0.6 s the window runs from 0.5 to 0.9 s and takes in the growth of the second shake.
    float peak = PeakScale(this, button, start + 0.5, start + c.gap + 0.3, [&] { Frames(1); });
    EXPECT_EQ(peak > 1.01f, c.secondShakes) << "gap " << c.gap << " peak " << peak;
    RunUntil(engine->time.time + 1);
    EXPECT_NEAR(button->transform().localScale().x, 1, 1e-5) << "gap " << c.gap;
  }
}

// The half-second guard has to hold for each object separately. If only the last shaken object
// were remembered, B would displace A and the third call, 0.2 s after the first, would start A
// again.
TEST_F(ToolTest, ShakingAnotherObjectInBetweenStillLeavesTheFirstAtItsScale) {
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  tool->TweenShake(a);
  RunUntil(engine->time.time + 0.1);
  tool->TweenShake(b);
  RunUntil(engine->time.time + 0.1);
  tool->TweenShake(a);  // mid-shake: starting again would take the shaken scale as its rest
  RunUntil(engine->time.time + 1);
  EXPECT_NEAR(a->transform().localScale().x, 1, 1e-5);
  EXPECT_NEAR(b->transform().localScale().x, 1, 1e-5);
  tool->TweenShake(a);  // once it has ended, it shakes again
  float peak = PeakScale(this, a, engine->time.time, engine->time.time + 0.3, [&] { Frames(1); });
  EXPECT_GT(peak, 1.2f);
}

TEST_F(ToolTest, ADelayedShakeWaitsThenEndsAtTheStartScale) {
  engine::GameObject* button = engine::GameObject::Create("Button");
  button->transform().SetLocalScale({2, 2, 2});
  tool->TweenShake(button, 1);
  float early = PeakScale(this, button, 0, 1 - kFrame, [&] { Frames(1); });
  // An exact match, because the object must not be touched at all while the delay runs.
  EXPECT_FLOAT_EQ(early, 2);
  // The start scale is 2, so growth to 1.3 times peaks at 2.6; 2.4 leaves room for the peak
  // falling between two frames.
  float during = PeakScale(this, button, 1, 1.45, [&] { Frames(1); });
  EXPECT_GT(during, 2.4f) << "the first step grows to 1.3 times";
  RunUntil(1.6);
  EXPECT_NEAR(button->transform().localScale().x, 2, 1e-5);
}

TEST_F(ToolTest, APressGrowsAndReturnsToItsScale) {
  engine::GameObject* button = engine::GameObject::Create("Button");
  tool->TweenPress(button);
  float peak = PeakScale(this, button, 0, 0.5, [&] { Frames(1); });
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.2f) << "the return starts after 0.1 s, halfway through the growth";
  EXPECT_NEAR(button->transform().localScale().x, 1, 1e-5);
  // Quick taps, each cutting the last short, grow from the resting scale and leave the
  // button at it: none takes a grown scale as its start.
  for (int tap = 0; tap < 10; ++tap) {
    tool->TweenPress(button);
    // Three frames are 0.05 s, so the next tap arrives before the return starts at 0.1 s. If each
    // tap kept only 3 percent of growth, ten would multiply to about 1.34 and break the bound
    // below.
    Frames(3);
  }
  EXPECT_LT(button->transform().localScale().x, 1.21f);
  RunUntil(engine->time.time + 0.6);
  EXPECT_NEAR(button->transform().localScale().x, 1, 1e-5);
  // A new press after the last has come back starts from the scale the button has then.
  button->transform().SetLocalScale({2, 2, 2});
  tool->TweenPress(button);
  RunUntil(engine->time.time + 0.6);
  EXPECT_NEAR(button->transform().localScale().x, 2, 1e-5);
}

TEST_F(ToolTest, ACollectedItemFliesIntoItsTargetAndTheActionRunsAfterDurationAndTime) {
  engine::GameObject* target = engine::GameObject::Create("Bag");
  target->transform().SetPosition({5, 5, 0});
  engine::GameObject* coin = engine::GameObject::Create("Coin");
  engine::GameObject* car = engine::GameObject::Create("Car");
  double doneAt = -1;
  tool->CollectionAnimation(&target->transform(), coin, car, 2, 0.4f, 0.5f, [&] { doneAt = engine->time.time; });
  // Halfway through the 0.4 s flight that follows the 0.5 s wait, where the car is near the top of
  // its hop.
  RunUntil(0.5 + 0.2);
  EXPECT_EQ(coin->parent(), target);
  EXPECT_GT(car->transform().position().y, 1.5f);
  RunUntil(1.2);
  // 0.4 s of flight plus 0.5 s of waiting gives 0.9. doneAt starts at -1, so an action that never
  // ran fails here too.
  EXPECT_NEAR(doneAt, 0.9, 2 * kFrame);
  EXPECT_NEAR(coin->transform().position().x, 5, 1e-4);
  EXPECT_NEAR(car->transform().position().y, 0, 1e-4);
}

TEST_F(ToolTest, RandomExceptNeverGivesTheException) {
  std::set<int> seen;
  // The upper bound is exclusive, so 0 to 4 without 2 leaves 0, 1 and 3, and 200 draws are plenty
  // to meet each of them.
  for (int i = 0; i < 200; ++i) seen.insert(TimedCalls::RandomExcept(0, 4, 2));
  EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 3));
}

TEST_F(ToolTest, RandomExceptWithNothingElseToDrawReturnsTheOnlyValueWithAWarning) {
  struct Case {
    int32_t from, to, except, expected;
    bool warned;
  };
  // An empty range (5, 5) and a reversed one (6, 2) both give the lower bound. The warning comes
  // only when that value is also the exception: (5, 5) warns with exception 5 and stays quiet with
  // 4.
  for (const Case& c : {Case{3, 4, 3, 3, true}, Case{5, 5, 5, 5, true}, Case{6, 2, 6, 6, true},
                        Case{0, 1, 3, 0, false}, Case{5, 5, 4, 5, false}}) {
    // Without this a warning from an earlier case would satisfy the next one.
    log.clear();
    EXPECT_EQ(TimedCalls::RandomExcept(c.from, c.to, c.except), c.expected) << c.from << " " << c.to;
    EXPECT_EQ(Logged("warning: RandomExcept:"), c.warned) << c.from << " " << c.to;
  }
}

}  // namespace

namespace {

TEST_F(ToolTest, TheGestureSwitchTurnsTheMainGestureBehaviourOffAndOn) {
  auto* gestures = engine::GameObject::Create("FingerGestures")->AddComponent<engine::FingerGestures>();
  // The flag says whether to act, not which state to set: false leaves the gestures as they are in
  // a call named Close.
  tool->CloseFingerGestures(false);
  EXPECT_TRUE(gestures->enabled()) << "false asks for nothing";
  tool->CloseFingerGestures(true);
  EXPECT_FALSE(gestures->enabled());
  // The behaviour's switch has to reach the gesture system, which is what stops finger events from
  // being delivered.
  EXPECT_FALSE(engine::GestureSystem::Get().delivering());
  tool->OpenFingerGestures(true);
  EXPECT_TRUE(gestures->enabled());
  EXPECT_TRUE(engine::GestureSystem::Get().delivering());
}

}  // namespace
