/*
 * Checks the pure arithmetic behind tweens: looking up curves by name, evaluating them, and
 * choosing the end angle of a rotation. No engine or scene is needed, since inputs go straight
 * into the functions and results are compared with tables. The one shared state is the global log,
 * which the unknown-name test listens to and then restores.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/easing.h"
#include "engine/tween/rotation.h"

namespace engine {
namespace {

struct NameCase {
  const char* name;
  Ease ease;
};

TEST(EasingTest, NamesFindTheirCurves) {
  // The spellings show that case does not matter and that a leading "ease" may be left out. "ease"
  // alone names no curve, as checked below.
  for (NameCase c : {NameCase{"linear", Ease::Linear}, {"outExpo", Ease::OutExpo}, {"OutQuad", Ease::OutQuad},
                     {"inCubic", Ease::InCubic}, {"easeInOutSine", Ease::InOutSine}, {"outback", Ease::OutBack},
                     {"inOutBounce", Ease::InOutBounce}}) {
    auto found = FindEase(c.name);
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(*found, c.ease) << c.name;
  }
  EXPECT_FALSE(FindEase("wobbly"));
  EXPECT_FALSE(FindEase("ease"));
}

TEST(EasingTest, UnknownNameWarnsAndFallsBackToTheDefault) {
  int warnings = 0;
  Log::SetEcho(false);
  // The comparison adds 1 for a warning and 0 for any other level. The callback refers to a local
  // variable, so it must be unsubscribed before the test returns.
  int token = Log::Subscribe([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
  EXPECT_EQ(EaseByName("zigzag"), Ease::OutExpo);
  Log::Unsubscribe(token);
  Log::SetEcho(true);
  EXPECT_EQ(warnings, 1);
}

struct CurveCase {
  Ease ease;
  float t, expected;
};

TEST(EasingTest, CurvesHaveTheirShape) {
  // The expected values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
  // OutExpo at 0.1 is 1 - 2^(-10 * 0.1) = 0.5.
  for (CurveCase c : {CurveCase{Ease::Linear, 0.25f, 0.25f}, {Ease::InQuad, 0.5f, 0.25f}, {Ease::OutQuad, 0.5f, 0.75f},
                      {Ease::InCubic, 0.5f, 0.125f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutExpo, 0.1f, 0.5f}}) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease);
  }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  // The loop covers all curves only while InOutBounce is the last enumerator and the values run
  // from 0 without gaps. A curve added after it would be skipped.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease ease = static_cast<Ease>(e);
    EXPECT_EQ(Evaluate(ease, 0), 0) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, 1), 1) << EaseName(ease);
    EXPECT_EQ(*FindEase(EaseName(ease)), ease);  // names round-trip
  }
  float most = 0;
  for (float t = 0; t < 1; t += 0.01f) most = std::max(most, Evaluate(Ease::OutBack, t));
  EXPECT_GT(most, 1.05f);  // overshoots before it settles
}

struct TurnCase {
  float current, target, end;
};

TEST(ShortWayTest, EndAngleTable) {
  // The start is first read in [0, 360), and a target more than 180 away is shifted by one full
  // turn. From 10 to 350 is +340, so the end is 350 - 360 = -10. From 750 the start reads as 30,
  // and 60 is close enough to stay. The end may lie outside [0, 360), as only one turn is ever
  // taken off: 2000 becomes 1640.
  const TurnCase cases[] = {
      {0, -90, -90},     // 90° down: as asked
      {270, 0, 360},     // 270° below: up through 360
      {-90, 0, 360},     // the same start read in [0, 360)
      {10, 350, -10},    // 340° above: down through 0
      {350, 10, 370},    // 340° below: up through 360
      {90, -90, -90},    // exactly half a turn: as asked
      {0, 180, 180},     // exactly half a turn up: as asked
      {0, 2000, 1640},   // the pulley: 4.6 turns, not 5.6
      {300, 2000, 1640},
      {720 + 30, 60, 60},
  };
  for (const TurnCase& c : cases)
    EXPECT_FLOAT_EQ(ShortWayEndAngle(c.current, c.target), c.end) << c.current << " → " << c.target;
}

}  // namespace
}  // namespace engine
