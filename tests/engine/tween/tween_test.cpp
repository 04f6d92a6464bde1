/*
 * Runs tweens inside a real engine, stepping it frame by frame and checking where objects are
 * after a known number of frames. The fixture creates one object per test; a tween is started on
 * it through static calls, shaped by chained setters, and then advanced only by Engine::Frame.
 * Between them the tests fix when a tween ends, which clock it follows, when it reads its start
 * value, and when its completion callback runs. Durations are chosen as whole numbers of frames so
 * that the end can be checked exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// Turns seconds into frame counts throughout: 0.1 s is 6 frames, 0.5 s is 30 and 1 s is 60.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a renderer: a colour field reached by name.
class Tinted final : public Behaviour {
 public:
  Color color = Color::White();
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry outlives each fixture, while SetUp runs again for every test, so the static
    // flag keeps the type from being registered twice.
    static bool registered = false;
    if (!registered) Registry::Instance().Register<Tinted, Behaviour>("TestTinted").Field("color", &Tinted::color);
    registered = true;
    go = engine.CreateObject("Piece");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  Engine engine;
  // Created in and owned by the engine, so it is not deleted here.
  GameObject* go = nullptr;
};

TEST_F(TweenTest, MoveLandsExactlyOnTimeAndCompletesOnce) {
  int completed = 0;
  Tween t = Tweens::Move(go, {3, 2, 0}, 1.0f).OnComplete([&] { ++completed; });
  Frames(59);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NE(go->transform().position(), (Vec3{3, 2, 0}));
  EXPECT_GT(go->transform().position().x, 2.9f);  // outExpo by default: nearly there
  // The 60th frame completes the second. The exact comparison that follows requires the target
  // itself to be written at the end, not a sum of small steps with its rounding error.
  Frames(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(go->transform().position(), (Vec3{3, 2, 0}));
  // Extra frames after the end would expose a callback that fires again.
  Frames(10);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LinearMoveIsHalfWayAtHalfTime) {
  Tweens::Move(go, {4, 0, 0}, 1.0f).SetEase("linear");
  Frames(30);
  EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-4);
}

TEST_F(TweenTest, MoveTargetsWorldPositionUnderAParent) {
  GameObject* parent = engine.CreateObject("Slot");
  parent->transform().SetPosition({10, 0, 0});
  go->transform().SetParent(&parent->transform());
  // The target is a world position. With the parent at x = 10, reaching world x = 12 means a local
  // x of 12 - 10 = 2.
  Tweens::Move(go, {12, 1, 0}, 0.5f);
  Frames(30);
  EXPECT_NEAR(go->transform().position().x, 12, 1e-4);
  EXPECT_NEAR(go->transform().localPosition().x, 2, 1e-4);
}

TEST_F(TweenTest, ScaledTweenHoldsAtTimeScaleZeroAndRealTimeOneRuns) {
  GameObject* wall = engine.CreateObject("Wall");
  Tweens::LocalMove(go, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Tween real = Tweens::LocalMove(wall, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetRealTime();
  // Stops scaled time for the whole engine. The tween on go must hold its place, while the
  // real-time one uses up its 0.5 s in the same 30 frames.
  engine.time.timeScale = 0;
  Frames(30);
  EXPECT_EQ(go->transform().localPosition().x, 0);
  EXPECT_FALSE(real.IsActive());
  EXPECT_EQ(wall->transform().localPosition().x, 1);
  engine.time.timeScale = 1;
  Frames(30);
  EXPECT_EQ(go->transform().localPosition().x, 1);
}

TEST_F(TweenTest, MoveByAndOneAxisMovesLeaveTheRestAlone) {
  go->transform().SetPosition({1, 1, 0});
  Tweens::MoveBy(go, {0, 2, 0}, 0.2f);
  Frames(12);
  EXPECT_EQ(go->transform().position(), (Vec3{1, 3, 0}));
  Tweens::MoveAxis(go, Axis::X, 5, 0.2f);
  // Two tweens run on the same object at once, and each may write only its own axis; if either
  // wrote the whole position, it would undo the other. Y goes from 3 to 3 - 1 = 2.
  Tweens::MoveAxisBy(go, Axis::Y, -1, 0.2f);
  Frames(12);
  EXPECT_EQ(go->transform().position(), (Vec3{5, 2, 0}));
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistance) {
  // With SetSpeedBased the last argument is a speed instead of a duration: 3 units at 30 units per
  // second take 0.1 s, or 6 frames. After five of them x is 3 * 5 / 6 = 2.5.
  Tween t = Tweens::Move(go, {3, 0, 0}, 30.0f).SetSpeedBased().SetEase(Ease::Linear);  // 0.1 s
  Frames(5);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(go->transform().position().x, 2.5f, 1e-4);
  Frames(1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartAfterIt) {
  Tweens::MoveBy(go, {1, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(15);
  go->transform().SetPosition({10, 0, 0});  // moved by something else during the delay
  Frames(15);
  // The delay has just ended and the object is still where the other code put it. The relative
  // move therefore starts from 10 and ends at 11; a start read at creation would have pulled it
  // back towards 0.
  EXPECT_EQ(go->transform().position().x, 10);
  Frames(30);
  EXPECT_NEAR(go->transform().position().x, 11, 1e-4);
}

TEST_F(TweenTest, RotateTurnsTheShortWayThroughZero) {
  go->transform().SetEulerAngles({0, 0, -90});  // reads 270
  // From 270 the short way to 0 is up to 360, so half the time gives 270 + 45 = 315.
  Tweens::RotateZ(go, 0, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(go->transform().eulerAngles().z, 315, 1e-2);  // going up, not down through 180
  Frames(15);
  float z = go->transform().eulerAngles().z;
  // A full turn may read as just above 0 or just below 360 after rounding, so both are accepted.
  EXPECT_TRUE(std::fabs(z) < 1e-2 || std::fabs(z - 360) < 1e-2) << z;
}

TEST_F(TweenTest, ScaleAndValueTweens) {
  std::vector<float> seen;
  Tweens::Scale(go, {0.9f, 0.9f, 0.9f}, 0.15f);
  // The callback runs once per frame, first after one frame has passed, so 90 frames give 90
  // values and the start value 3 is not reported by itself. Entry 44 is the 45th call: 3 + 5 * 45
  // / 90 = 5.5.
  Tweens::Value(go, 3, 8, 1.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(90);
  EXPECT_EQ(go->transform().localScale(), (Vec3{0.9f, 0.9f, 0.9f}));
  ASSERT_EQ(seen.size(), 90u);
  EXPECT_NEAR(seen[44], 3 + 5 * 45 / 90.0f, 1e-3);
  EXPECT_EQ(seen.back(), 8);
}

TEST_F(TweenTest, FadeDrivesTheColourFieldByName) {
  auto* tint = go->AddComponent<Tinted>();
  tint->color = {1, 0.5f, 0.25f, 1};
  // Fade is given only the object and finds the field through its registered name "color", which
  // is why the fixture registers the type.
  Tweens::Fade(go, 0, 0.3f).SetEase(Ease::Linear);
  Frames(9);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3);
  EXPECT_EQ(tint->color.g, 0.5f);  // only alpha changes
  Frames(9);
  EXPECT_EQ(tint->color.a, 0);
}

TEST_F(TweenTest, PingPongComesBackAndRestartLoopsFromTheStart) {
  GameObject* other = engine.CreateObject("Other");
  int done = 0;
  // Each loop is one pass of a full second, so two ping-pong loops go out and back and end at the
  // start after 120 frames. Completion is reported once for the whole run, not once per pass.
  Tweens::LocalMove(go, {0, 0.5f, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::PingPong).OnComplete([&] { ++done; });
  // Three passes of 60 frames end at frame 180, which is the sum of the three Frames calls below.
  // Each pass starts over from the first position.
  Tweens::LocalMove(other, {0, 1, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(3);
  Frames(90);
  EXPECT_NEAR(go->transform().localPosition().y, 0.25f, 1e-3);   // half way back
  EXPECT_NEAR(other->transform().localPosition().y, 0.5f, 1e-3);  // half way, second pass
  Frames(30);
  EXPECT_EQ(go->transform().localPosition().y, 0);
  EXPECT_EQ(done, 1);
  Frames(60);
  EXPECT_EQ(other->transform().localPosition().y, 1);
  EXPECT_FALSE(Tweens::IsTweening(other));
}

TEST_F(TweenTest, EndlessPingPongNeverCompletes) {
  bool done = false;
  Tweens::LocalMove(go, {0, 0.5f, 0}, 1.0f).SetLoops(-1, LoopType::PingPong).OnComplete([&] { done = true; });
  // Ten full passes, so a count of -1 that was treated as finished would show up here.
  Frames(600);
  EXPECT_TRUE(Tweens::IsTweening(go));
  EXPECT_FALSE(done);
}

TEST_F(TweenTest, KillStopsEveryTweenOfTheObjectOnly) {
  GameObject* other = engine.CreateObject("Other");
  bool done = false;
  Tweens::Move(go, {1, 0, 0}, 1).OnComplete([&] { done = true; });
  Tweens::Scale(go, {2, 2, 2}, 1);
  Tweens::Move(other, {1, 0, 0}, 1);
  Frames(10);
  Vec3 at = go->transform().position();
  // Returns how many tweens were stopped: the move and the scale of this object, but not the move
  // on the other one. Without the complete flag, the object stays where it is and no callback
  // runs.
  EXPECT_EQ(Tweens::Kill(go), 2);
  Frames(60);
  EXPECT_EQ(go->transform().position(), at);
  EXPECT_FALSE(done);
  EXPECT_EQ(other->transform().position(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  bool done = false;
  Tweens::Move(go, {1, 0, 0}, 1).OnComplete([&] { done = true; });
  Frames(3);
  // With true the end value and the callback both arrive during the call itself; no frame is run
  // before the checks.
  Tweens::Kill(go, true);
  EXPECT_EQ(go->transform().position(), (Vec3{1, 0, 0}));
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  bool done = false;
  int values = 0;
  Tweens::Move(go, {1, 0, 0}, 0.5f).OnComplete([&] { done = true; });
  Tweens::Value(go, 0, 1, 0.5f, [&](float) { ++values; });
  Frames(5);
  // Five frames have passed, so the value callback has run five times. After the object is gone,
  // it must not run again, and neither tween may remain in the running count.
  engine.DestroyImmediate(go);
  Frames(60);
  EXPECT_FALSE(done);
  EXPECT_EQ(values, 5);
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenTest, CompletionCallbackCanChainTheNextTween) {
  // The callback starts a tween while the tween system is in the middle of a frame. The new one
  // begins to move only on the next frame, so y is still exactly 0 after six frames.
  Tweens::Move(go, {1, 0, 0}, 0.1f).OnComplete([&] { Tweens::Move(go, {1, 1, 0}, 0.1f); });
  Frames(6);
  EXPECT_EQ(go->transform().position(), (Vec3{1, 0, 0}));
  Frames(6);
  EXPECT_EQ(go->transform().position(), (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, TweenWithoutObjectDoesNothing) {
  Tween t = Tweens::Move(nullptr, {1, 0, 0}, 1);
  EXPECT_FALSE(t.IsActive());
  t.SetEase(Ease::Linear).Kill();  // handles of nothing are safe to use
}

}  // namespace
}  // namespace engine
