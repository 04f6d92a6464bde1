// The toolkit's tweens drive presses, shakes, page swipes and fades: their end values
// and timing are what the child sees.
#include <gtest/gtest.h>

#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_tweener.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using engine::Vec3;

// Runs tweens frame by frame at a fixed 1/60 s and checks where they are and when they stop. Begin
// starts a tween from the object's present value, each engine frame advances it, and a tween that
// ends disables itself, which is what FramesToFinish watches for. Settings changed after Begin
// must be in place before the next frame. ExpectVec with a tolerance of 0 demands an exact
// landing.
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class UITweens : public ::testing::Test {
 protected:
  UITweens() { object = engine::GameObject::Create("Piece"); }
  // Frames until the tween switches itself off; -1 when it did not within `limit`.
  int FramesToFinish(engine::UITweener* t, int limit = 1000) {
    // The frame runs before the check, so the result counts the frame in which the tween ended,
    // and a tween that was already off gives 1.
    for (int i = 1; i <= limit; ++i) {
      engine.Frame(test::kFrame);
      if (!t->enabled()) return i;
    }
    return -1;
  }
  engine::Engine engine;
  engine::GameObject* object;
};

TEST_F(UITweens, EachKindLandsExactlyOnItsEndValueAfterItsDuration) {
  object->transform().SetLocalPosition({1, 2, 0});
  auto* move = engine::TweenPosition::Begin(object, 0.5f, {4, -2, 0});
  int frames = FramesToFinish(move);
  // The count must be exact even though 1/60 has no exact float form and the steps are added up.
  EXPECT_EQ(frames, 30);  // 0.5 s at 60 frames a second
  ExpectVec(object->transform().localPosition(), {4, -2, 0}, 0);

  auto* scale = engine::TweenScale::Begin(object, 0.2f, {1.2f, 1.2f, 1.2f});
  EXPECT_EQ(FramesToFinish(scale), 12);
  ExpectVec(object->transform().localScale(), {1.2f, 1.2f, 1.2f}, 0);

  auto* turn = engine::TweenRotation::Begin(object, 0.25f, {0, 0, -45});
  EXPECT_EQ(FramesToFinish(turn), 15);
  // The angle may be read back as 315 rather than -45; wrapping makes the two compare equal.
  EXPECT_NEAR(engine::WrapAngle(object->transform().localEulerAngles().z), -45, 1e-3f);
}

TEST_F(UITweens, HalfwayAlongALinearTweenIsHalfwayBetweenItsEnds) {
  auto* move = engine::TweenPosition::Begin(object, 1.0f, {10, 0, 0});
  for (int i = 0; i < 30; ++i) engine.Frame(test::kFrame);
  EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-3f);
  EXPECT_NEAR(move->tweenFactor(), 0.5f, 1e-4f);
}

TEST_F(UITweens, AtTimeScaleZeroOnlyRealTimeTweensMove) {
  engine.time.timeScale = 0;
  engine::GameObject* other = engine::GameObject::Create("Wall");
  auto* scaled = engine::TweenPosition::Begin(object, 0.3f, {3, 0, 0});
  auto* real = engine::TweenPosition::Begin(other, 0.3f, {-3, 0, 0});
  real->ignoreTimeScale = true;
  // 18 frames make 0.3 s, just enough for the real-time tween to end.
  for (int i = 0; i < 18; ++i) engine.Frame(test::kFrame);
  EXPECT_FALSE(real->enabled());
  ExpectVec(other->transform().localPosition(), {-3, 0, 0}, 0);
  EXPECT_TRUE(scaled->enabled());
  ExpectVec(object->transform().localPosition(), {0, 0, 0}, 0);
  engine.time.timeScale = 1;
  // The full 18 frames are still needed, so no time was stored up during the pause.
  EXPECT_EQ(FramesToFinish(scaled), 18);
}

TEST_F(UITweens, TheDelayHoldsTheStartAndCountsFromEnabling) {
  auto* alpha = object->AddComponent<engine::TweenAlpha>();
  object->AddComponent<engine::UITexture>();
  // Switched off before any frame runs, so the tween cannot start while its fields are being
  // filled in.
  alpha->SetEnabled(false);
  alpha->from = 1;
  alpha->to = 0;
  alpha->duration = 0.5f;
  alpha->delay = 0.5f;
  // 60 frames are as long as delay and duration together, so a tween that counted from its
  // creation would already be over.
  for (int i = 0; i < 60; ++i) engine.Frame(test::kFrame);  // disabled: nothing happens
  EXPECT_EQ(engine::TweenAlpha::GetAlpha(object), 1);
  alpha->SetEnabled(true);
  for (int i = 0; i < 30; ++i) engine.Frame(test::kFrame);
  EXPECT_NEAR(engine::TweenAlpha::GetAlpha(object), 1, 1e-4f);  // still in its delay
  EXPECT_EQ(FramesToFinish(alpha), 30);
  EXPECT_EQ(engine::TweenAlpha::GetAlpha(object), 0);
}

TEST_F(UITweens, PingPongGoesThereAndBackWithoutEnding) {
  auto* move = engine::TweenPosition::Begin(object, 0.5f, {2, 0, 0});
  // Set before the first frame; with the default style the tween would end at 2 after 30 frames.
  move->style = engine::UITweener::Style::PingPong;
  for (int i = 0; i < 30; ++i) engine.Frame(test::kFrame);
  EXPECT_NEAR(object->transform().localPosition().x, 2, 1e-3f);
  // 15 of the 30 frames back leave it halfway, at 1, now running in reverse.
  for (int i = 0; i < 15; ++i) engine.Frame(test::kFrame);
  EXPECT_NEAR(object->transform().localPosition().x, 1, 1e-3f);
  EXPECT_FALSE(move->forward());
  for (int i = 0; i < 15; ++i) engine.Frame(test::kFrame);
  EXPECT_NEAR(object->transform().localPosition().x, 0, 1e-3f);
  EXPECT_TRUE(move->enabled());
}

TEST_F(UITweens, FinishingRaisesOnFinishedOnceAndAChainedTweenRunsNext) {
  // The tool kit's press: grow, then shrink back to the start.
  auto* grow = engine::TweenScale::Begin(object, 0.1f, {1.2f, 1.2f, 1.2f});
  int finished = 0;
  grow->onFinished.Subscribe([&] {
    ++finished;
    engine::TweenScale::Begin(object, 0.2f, {1, 1, 1});
  });
  for (int i = 0; i < 6; ++i) engine.Frame(test::kFrame);
  EXPECT_EQ(finished, 1);
  // The handler has already begun the second tween in this same frame, yet the scale must still be
  // the first one's exact end.
  ExpectVec(object->transform().localScale(), {1.2f, 1.2f, 1.2f}, 0);
  for (int i = 0; i < 12; ++i) engine.Frame(test::kFrame);
  ExpectVec(object->transform().localScale(), {1, 1, 1}, 0);
  // Had the handler stayed, the end of the second tween would have raised the count to 2 and begun
  // yet another.
  EXPECT_EQ(finished, 1);  // Begin cleared the handler of the first tween
}

TEST_F(UITweens, RemovingATweenStopsItAtOnceWhereItIs) {
  engine::TweenScale::Begin(object, 1.0f, {2, 2, 2});
  for (int i = 0; i < 30; ++i) engine.Frame(test::kFrame);
  Vec3 now = object->transform().localScale();
  EXPECT_EQ(engine::UITweener::Remove<engine::TweenScale>(object), 1);
  // No frame has run since the removal, so the component must be gone at once, not at the end of a
  // frame.
  EXPECT_EQ(object->GetComponent<engine::TweenScale>(), nullptr);
  for (int i = 0; i < 30; ++i) engine.Frame(test::kFrame);
  ExpectVec(object->transform().localScale(), now, 0);
}

TEST_F(UITweens, AZeroDurationTweenJumpsToItsEnd) {
  auto* move = engine::TweenPosition::Begin(object, 0, {7, 7, 0});
  // No frame is run here: Begin itself must apply the end value and return the tween switched off.
  ExpectVec(object->transform().localPosition(), {7, 7, 0}, 0);
  EXPECT_FALSE(move->enabled());
}

TEST_F(UITweens, ANamedEaseShapesTheWayButNotTheEnd) {
  auto* move = engine::TweenPosition::Begin(object, 1.0f, {10, 0, 0});
  move->method = "outQuad";
  for (int i = 0; i < 30; ++i) engine.Frame(test::kFrame);
  EXPECT_NEAR(object->transform().localPosition().x, 7.5f, 1e-3f);  // 1 - (1 - 0.5)^2
  FramesToFinish(move);
  // Compared exactly, since an ease may bend the path but must not leave a rounding error at the
  // end.
  EXPECT_EQ(object->transform().localPosition().x, 10);
}

}  // namespace
