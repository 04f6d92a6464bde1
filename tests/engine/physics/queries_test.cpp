// Ray casts and overlap queries.
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using test::PhysicsTest;

// Checks that ray casts and overlap queries return the right collider under layer masks, trigger
// filters and distance limits. RayRow lines up three unit boxes on the x axis, a trigger at 1, a
// kinematic body's box at 3 and a bodiless box on its own layer at 6, so a ray from the origin
// meets their left faces at 0.5, 2.5 and 5.5. The parameterised cases vary only the ray and its
// filters. Only the moved-box test steps the engine; the others need colliders to be found as soon
// as they are made.
class RayRow : public PhysicsTest {
 protected:
  void SetUp() override {
    farLayer = engine.NameToLayer("Far");
    GameObject* trigger = Object("Trigger", {1, 0});
    triggerBox = Box(trigger, {1, 1});
    triggerBox->SetIsTrigger(true);
    GameObject* near = Object("Near", {3, 0});
    nearBody = Body(near, RigidbodyType2D::Kinematic);
    nearBox = Box(near, {1, 1});
    GameObject* far = Object("Far", {6, 0});
    far->SetLayer(farLayer);
    farBox = Box(far, {1, 1});
  }
  int farLayer = 0;
  BoxCollider2D* triggerBox = nullptr;
  BoxCollider2D* nearBox = nullptr;
  BoxCollider2D* farBox = nullptr;
  Rigidbody2D* nearBody = nullptr;
};

// Compared for equality in the test and swapped for the real mask there, because the case table
// cannot know a layer number that SetUp asks the engine for.
constexpr int kFarOnly = 0x40000000;  // stands for the far box's layer alone

struct RayCase {
  const char* name;
  Vec2 direction;
  float distance;
  int mask;
  bool triggers;
  int expected;  // 0 none, 1 trigger, 2 near, 3 far
  float hitX;
};

class RayCases : public RayRow, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, NearestHitThatPassesTheFilters) {
  const RayCase& c = GetParam();
  int mask = c.mask == kFarOnly ? 1 << farLayer : c.mask;
  auto hit = Physics2D::Raycast({0, 0}, c.direction, c.distance, mask, c.triggers);
  BoxCollider2D* expected[] = {nullptr, triggerBox, nearBox, farBox};
  if (c.expected == 0) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, expected[c.expected]);
  EXPECT_NEAR(hit->point.x, c.hitX, 0.02f);
  // The ray starts at the origin and runs along x, so the hit's x is also its distance. With
  // direction {7, 0} the answer is still 2.5, so the direction's length does not scale it.
  EXPECT_NEAR(hit->distance, c.hitX, 0.02f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  // Left out for very long rays, where the quotient is practically zero. With a distance of 10 the
  // near box gives 2.5 / 10 = 0.25.
  if (c.distance < 1000) {
    EXPECT_NEAR(hit->fraction, c.hitX / c.distance, 0.01f);
  }
  EXPECT_EQ(hit->rigidbody, c.expected == 2 ? nearBody : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, RayCases,
    ::testing::Values(RayCase{"Nearest", {1, 0}, Physics2D::kInfinity, Physics2D::kDefaultRaycastLayers, false, 2, 2.5f},
                      RayCase{"UnnormalisedDirection", {7, 0}, 10, Physics2D::kAllLayers, false, 2, 2.5f},
                      RayCase{"TriggerWhenAsked", {1, 0}, 10, Physics2D::kAllLayers, true, 1, 0.5f},
                      RayCase{"MaskSkipsNear", {1, 0}, 10, kFarOnly, false, 3, 5.5f},
                      RayCase{"TooShort", {1, 0}, 2, Physics2D::kAllLayers, false, 0, 0},
                      RayCase{"Away", {-1, 0}, 100, Physics2D::kAllLayers, true, 0, 0},
                      RayCase{"NoDirection", {0, 0}, 100, Physics2D::kAllLayers, true, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RayRow, DisabledCollidersAreNotHit) {
  nearBox->SetEnabled(false);
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, farBox);
}

TEST_F(RayRow, ObjectsMovedSinceTheLastStepAreHitWhereTheyAreNow) {
  Steps(1);
  // The first step has already placed the box at y = 0, so this move must replace a known pose.
  // Centred at y = 4, its bottom face is at 3.5.
  nearBox->gameObject()->transform().SetPosition({3, 4, 0});
  Steps(1);
  auto hit = Physics2D::Raycast({3, 0}, {0, 1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, nearBox);
  EXPECT_NEAR(hit->point.y, 3.5f, 0.02f);
}

TEST_F(RayRow, OverlapPointAndCircle) {
  EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.3f}), nearBox);
  EXPECT_EQ(Physics2D::OverlapPoint({4.6f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);  // a trigger, not asked for
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}, Physics2D::kAllLayers, true), triggerBox);
  // The circle reaches from 4.7 to 5.7 and crosses the far box's left face at 5.5. Centred at 4.6
  // it covers 4.1 to 5.1, which lies in the gap between the boxes.
  EXPECT_EQ(Physics2D::OverlapCircle({5.2f, 0}, 0.5f), farBox);
  EXPECT_EQ(Physics2D::OverlapCircle({5.2f, 0}, 0.5f, 1 << 0), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({4.6f, 0}, 0.5f), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({4.6f, 3}, 0.5f), nullptr);
  EXPECT_TRUE(nearBox->OverlapPoint({2.6f, -0.4f}));
  EXPECT_FALSE(nearBox->OverlapPoint({2.4f, 0}));
}

TEST_F(PhysicsTest, RayHitsAnEdgeChainFromEitherSide) {
  GameObject* terrain = Object("Terrain", {0, 0});
  auto* edge = terrain->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{-5, 0}, {0, 0.5f}, {5, 0}});
  auto down = Physics2D::Raycast({2.5f, 5}, {0, -1}, 10);
  ASSERT_TRUE(down.has_value());
  // Halfway between {0, 0.5} and {5, 0} the chain is at 0.25. The normal turns towards whichever
  // side the ray comes from.
  EXPECT_NEAR(down->point.y, 0.25f, 1e-3f);
  EXPECT_GT(down->normal.y, 0.9f);
  auto up = Physics2D::Raycast({2.5f, -5}, {0, 1}, 10);
  ASSERT_TRUE(up.has_value());
  EXPECT_NEAR(up->point.y, 0.25f, 1e-3f);
  EXPECT_LT(up->normal.y, -0.9f);
}

}  // namespace
