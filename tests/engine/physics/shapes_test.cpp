// Shapes: outlines cut into pieces Box2D accepts, degenerate input refused with a
// warning instead of an abort, edge chains solid from both sides, child placement.
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/polygon_split.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using test::PhysicsTest;

// Checks how outlines become Box2D shapes and how the resulting colliders behave in a running
// world. The outline cases go through SplitPolygon, and the pieces are measured with Area, the
// signed shoelace sum that is positive for counter-clockwise points. The world tests build on
// ShapeWorld, which counts logged warnings, then read positions or query results. Changes to a
// scale, parent, layer or body are followed by at least one step before they are checked, since
// the step is what brings the colliders up to date.
double Area(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return a / 2;
}

// Points run counter-clockwise from angle 0. Inside the fixture tests the name Circle finds the
// collider helper of PhysicsTest first, so this one serves the case table and the plain test.
std::vector<Vec2> Circle(int n, float r) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) p.push_back({r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n)});
  return p;
}

struct SplitCase {
  const char* name;
  std::vector<Vec2> outline;
  bool ok;
  // Refused outlines leave this at 0, as the test returns before comparing it.
  size_t mostPieces = 0;  // every piece is a fixture the ground is tested against each step
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, PiecesAreConvexSmallAndCoverTheOutline) {
  const SplitCase& c = GetParam();
  std::vector<std::vector<Vec2>> pieces;
  bool ok = SplitPolygon(c.outline, pieces);
  ASSERT_EQ(ok, c.ok);
  if (!ok) return;
  double total = 0;
  for (auto& piece : pieces) {
    // Eight is Box2D's usual limit on polygon vertices.
    EXPECT_LE(piece.size(), 8u);
    EXPECT_GE(piece.size(), 3u);
    double a = Area(piece);
    EXPECT_GT(a, 0);  // counter-clockwise, no flipped pieces
    total += a;
    std::vector<b2Vec2> pts;
    for (Vec2 v : piece) pts.emplace_back(v.x, v.y);
    b2PolygonShape shape;
    EXPECT_TRUE(MakeConvexPolygon(pts, shape));
  }
  // Catches a lost piece or one that spills over the outline. A clockwise outline has a negative
  // area, -1 for the square, while its pieces add up to +1, hence the absolute value.
  EXPECT_NEAR(total, std::fabs(Area(c.outline)), 1e-4);
  EXPECT_LE(pieces.size(), c.mostPieces);
}

// Three pieces is the least possible for the twenty-gon: each cut repeats two corners, so three
// pieces of eight hold 24 - 4 = 20 outline points, while two hold only 14. The bow tie is refused
// because its sides cross.
INSTANTIATE_TEST_SUITE_P(
    Outlines, Split,
    ::testing::Values(SplitCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 1},
                      SplitCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, 1},
                      SplitCase{"TwentyGon", Circle(20, 2), true, 3},
                      SplitCase{"UShape", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true, 3},
                      // A car's side: a long bonnet, a cab with a dip for the windscreen.
                      SplitCase{"CarSide",
                                {{-3, 0}, {3, 0}, {3, 0.8f}, {1.2f, 1}, {0.9f, 2}, {0.5f, 1.8f}, {-1.5f, 2}, {-2, 1.1f}, {-3, 1}},
                                true, 3},
                      SplitCase{"RepeatedPoints", {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 0}}, true, 1},
                      SplitCase{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
                      SplitCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
                      SplitCase{"TwoPoints", {{0, 0}, {1, 0}}, false},
                      SplitCase{"NotANumber", {{0, 0}, {1, 0}, {NAN, 1}}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ConvexPolygon, RefusesWhatBox2DWouldAbortOn) {
  b2PolygonShape shape;
  EXPECT_FALSE(MakeConvexPolygon({{0, 0}, {0.001f, 0}, {0, 0.001f}}, shape));   // welded to one point
  EXPECT_FALSE(MakeConvexPolygon({{0, 0}, {1, 0}, {2, 0.0000001f}}, shape));   // a line
  // A regular nine-gon is convex with well-spaced corners, so only its count, one over the limit
  // of eight, is left to refuse it.
  std::vector<b2Vec2> nine;
  for (Vec2 v : Circle(9, 1)) nine.emplace_back(v.x, v.y);
  EXPECT_FALSE(MakeConvexPolygon(nine, shape));
  EXPECT_TRUE(MakeConvexPolygon({{0, 0}, {1, 0}, {0, 1}}, shape));
}

class ShapeWorld : public PhysicsTest {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The callback captures this, so TearDown has to unsubscribe before the fixture is destroyed,
    // or a later log message would call into a dead object.
    token = Log::Subscribe([this](LogLevel level, const std::string&) {
      if (level == LogLevel::Warning) ++warnings;
    });
  }
  void TearDown() override {
    Log::Unsubscribe(token);
    Log::SetEcho(true);
  }
  int token = 0;
  int warnings = 0;
};

TEST_F(ShapeWorld, DegenerateCollidersWarnAndTheWorldKeepsRunning) {
  Box(Object("Flat", {0, 0}), {0, 1});
  Circle(Object("Dot", {2, 0}), 0);
  Object("Line", {4, 0})->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  Object("Knot", {6, 0})->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {0.001f, 0}, {0, 0.001f}});
  GameObject* squashed = Object("Squashed", {8, 0});
  // The box itself has a valid size; the zero y scale is what flattens it.
  squashed->transform().SetLocalScale({1, 0, 1});
  Body(squashed);
  Box(squashed, {1, 1});
  Steps(5);
  // Four authored without a shape warn; the one scaled to nothing (as pieces are while
  // they grow back) only has no shape for now.
  EXPECT_EQ(warnings, 4);
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
  EXPECT_FALSE(Physics2D::OverlapPoint({8, 0}));
  squashed->transform().SetLocalScale({1, 1, 1});
  Steps(1);
  // The body is dynamic, but six steps are only 0.12 s. At a gravity near 9.8 it falls less than
  // 0.1, so the point is still well inside the box.
  EXPECT_TRUE(Physics2D::OverlapPoint({8, 0}));
}

TEST_F(ShapeWorld, ConcavePolygonHoldsABallInItsHollow) {
  GameObject* cup = Object("Cup", {0, 0});
  cup->AddComponent<PolygonCollider2D>()->SetPoints(
      {{-3, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {-2, 1}, {-2, 3}, {-3, 3}});
  GameObject* ball = Object("Ball", {0, 4});
  Body(ball);
  Circle(ball, 0.5f);
  Steps(100);
  EXPECT_EQ(warnings, 0);
  // The hollow's floor is at y = 1, so a ball of radius 0.5 rests at 1.5. If the outline were
  // filled out to its convex hull, the ball would stop on top at 3.5.
  EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
  EXPECT_NEAR(ball->transform().position().x, 0, 0.01f);
}

struct EdgeCase {
  const char* name;
  float startY;
  float vy;
  float gravityScale;
  bool below;
};

class EdgeSides : public ShapeWorld, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeSides, LongChainIsSolidFromBothSides) {
  const EdgeCase& c = GetParam();
  std::vector<Vec2> pts;
  // 2001 points, 0.1 apart, cover x from -100 to 100 with waves of at most 0.05. A unit box
  // resting on either side therefore has its centre at least 0.45 from zero, which leaves room for
  // the 0.4 in the checks.
  for (int i = 0; i <= 2000; ++i) pts.push_back({-100 + i * 0.1f, 0.05f * std::sin(i * 0.05f)});
  Object("Terrain", {0, 0})->AddComponent<EdgeCollider2D>()->SetPoints(pts);
  GameObject* box = Object("Box", {0, c.startY});
  Rigidbody2D* rb = Body(box);
  rb->SetGravityScale(c.gravityScale);
  // In the case from below, gravity is off and the box rises at 8. Over 100 steps, or 2 s, it
  // would travel 16 units and end near y = 13 if the chain let it through.
  rb->SetVelocity({0, c.vy});
  Box(box, {1, 1});
  Steps(100);
  float y = box->transform().position().y;
  if (c.below)
    EXPECT_LT(y, -0.4f);
  else
    EXPECT_GT(y, 0.4f);
  EXPECT_EQ(warnings, 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, EdgeSides,
                         ::testing::Values(EdgeCase{"FallsOntoTheTop", 3, 0, 1, false},
                                           EdgeCase{"PushedUpFromBelow", -3, 8, 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShapeWorld, ChildColliderIsPlacedByItsPoseRelativeToTheBody) {
  GameObject* car = Object("Car", {10, 0});
  Rigidbody2D* rb = Body(car, RigidbodyType2D::Kinematic);
  GameObject* mast = Object("Mast", {12, 0}, car);
  // The quarter turn stands the 2 by 0.5 box upright, so its top is 1 above the mast's centre.
  mast->transform().SetLocalEulerAngles({0, 0, 90});
  BoxCollider2D* box = Box(mast, {2, 0.5f});
  auto hit = Physics2D::Raycast({12, 5}, {0, -1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box);
  EXPECT_EQ(hit->rigidbody, rb);
  EXPECT_NEAR(hit->point.y, 1.0f, 0.01f);
  // Moving the child on its body rebuilds the shape there.
  mast->transform().SetLocalPosition({0, 3, 0});
  Steps(1);
  // The mast is now at {10, 3} in the world and still upright, so its top is at 3 + 1 = 4.
  hit = Physics2D::Raycast({10, 5}, {0, -1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 4.0f, 0.01f);
  EXPECT_EQ(box->attachedRigidbody(), rb);
}

TEST_F(ShapeWorld, ColliderMovesToABodyAddedAboveIt) {
  GameObject* car = Object("Car", {0, 5});
  GameObject* bumper = Object("Bumper", {0, 5}, car);
  BoxCollider2D* box = Box(bumper, {1, 1});
  Steps(10);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_NEAR(bumper->transform().position().y, 5, 1e-5f);  // a static collider stays
  Rigidbody2D* rb = Body(car);
  Steps(10);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_LT(car->transform().position().y, 4.9f);  // now it falls with its body
  // Disabling the body is enough to detach the collider; the component does not have to be
  // removed.
  rb->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

}  // namespace

namespace {

// Colliders that stand still keep their pose unchecked; whatever moves them, even from
// far up their parents, is seen at the next step.
TEST_F(ShapeWorld, AStillColliderMovedThroughItsParentsOrLayerIsSeenAtTheNextStep) {
  GameObject* yard = Object("Yard", {0, 0});
  GameObject* shed = Object("Shed", {0, 0}, yard);
  GameObject* wall = Object("Wall", {2, 0}, shed);
  BoxCollider2D* box = Box(wall, {1, 1});
  // Lets the wall count as standing still before anything above it moves.
  Steps(10);
  ASSERT_EQ(Physics2D::OverlapPoint({2, 0}), box);
  yard->transform().SetPosition({0, 6, 0});
  Steps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 6}), box);
  shed->transform().SetLocalRotation(Quat::Euler({0, 0, 90}));
  Steps(1);
  // The shed is at {0, 6} and the wall 2 to its right; a quarter turn carries that offset to {0,
  // 2}, so the wall ends at {0, 8}.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 8}), box) << "turned about the shed, a quarter round";
  // Nothing moves here, so the layer change alone has to be noticed for the filter to follow.
  wall->SetLayer(3);
  Steps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 8}, 1 << 0), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 8}, 1 << 3), box);
}

}  // namespace
