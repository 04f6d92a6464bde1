// Props that move by themselves: fish and their young, drifting clouds, and the
// tethers that keep loose parts close.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/physics2d.h"
#include "engine/tween/tween.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "game/drive/camera_follow.h"
#include "game/props/drifting_cloud.h"
#include "game/props/fish.h"
#include "game/props/tether.h"
#include "tests/game/props/scenery_fixture.h"

namespace {

using engine::Vec3;

// These props move on their own, so the tests either call Move directly or let time pass, then
// compare the transform with the fields the prop filled in. Rates, speeds, heights and targets are
// random, which is why most checks are ranges and some steps are repeated many times. The helpers
// set a prop's fields before running its first frames. Fish are measured from their start
// position, clouds from the camera, and tethered parts from the object that holds them.
class FishTest : public test::SceneryFixture {
 protected:
  game::Fish* Make(float dx, bool mother) {
    engine::GameObject* go = Prop(mother ? "Mother" : "Fish", dx, 3);
    auto* fish = go->AddComponent<game::Fish>();
    fish->isMother_ = mother;
    // The range is lopsided on both axes, so a swapped or mirrored limit would show up in the
    // bounds checks.
    fish->minRange_ = {-6, -2};
    fish->maxRange_ = {4, 1};
    Frames(2);
    return fish;
  }
};

TEST_F(FishTest, SwimsWithinItsRangeScaledByItsRateFacingTheWayItGoes) {
  struct Case {
    bool mother;
    float minRate, maxRate;
  };
  for (const Case& c : {Case{false, 0.5f, 1.0f}, Case{true, 1.1f, 1.4f}}) {
    SCOPED_TRACE(c.mother ? "mother" : "fish");
    game::Fish* fish = Make(2, c.mother);
    EXPECT_GE(fish->m_Rate, c.minRate);
    EXPECT_LE(fish->m_Rate, c.maxRate);
    const int order = fish->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder;
    if (c.mother) {
      EXPECT_EQ(order, 0) << "a mother keeps her place among the scenery";
    } else {
      EXPECT_TRUE(order == 28 || order == 92) << order;
    }
    const float rate = fish->m_Rate;
    // Each Move picks a new random target, so one call would prove little about the limits.
    for (int i = 0; i < 40; ++i) {
      // Ends the swim begun by the previous round, so that only the newest tween acts on the fish.
      engine::Tweens::Kill(fish->gameObject());
      const Vec3 here = fish->transform().position();
      fish->Move();
      const Vec3 target = fish->targetPos_;
      // Only the x limits shrink with the rate, by half of it: at a rate of 0.8 the target lies
      // from -2.4 to 1.6 around the start, while y keeps its full -2 to 1.
      EXPECT_GE(target.x - fish->m_StartPos.x, -6 * 0.5f * rate - 1e-4f);
      EXPECT_LE(target.x - fish->m_StartPos.x, 4 * 0.5f * rate + 1e-4f);
      EXPECT_GE(target.y - fish->m_StartPos.y, -2 - 1e-4f);
      EXPECT_LE(target.y - fish->m_StartPos.y, 1 + 1e-4f);
      const Vec3 scale = fish->transform().localScale();
      EXPECT_NEAR(std::fabs(scale.x), rate, 1e-5);
      EXPECT_NEAR(scale.y, rate, 1e-5);
      EXPECT_EQ(scale.x > 0, here.x < target.x) << "faces where it swims";
      // Putting the fish on its target makes the next round start from a new place. Were the range
      // measured from where the fish is and not from m_StartPos, it would wander out of bounds
      // within the 40 rounds.
      fish->transform().SetPosition(target);
    }
    engine::Destroy(fish->gameObject());
  }
}

TEST_F(FishTest, AFishOutOfSightStaysWhereItIs) {
  game::Fish* fish = Make(200, false);
  const Vec3 start = fish->transform().position();
  RunFor(7);
  EXPECT_EQ(fish->transform().position(), start);
  // A target still at zero shows that no swim was chosen at all, not merely that the fish had not
  // got far.
  EXPECT_EQ(fish->targetPos_, Vec3{});
}

TEST_F(FishTest, TheYoungKeepTheirPlaceBesideTheirMother) {
  engine::GameObject* young = engine::GameObject::Create("Young");
  engine::GameObject* baby = Prop("Baby", 0.5f, 2);
  baby->transform().SetParent(&young->transform(), true);
  auto* child = baby->AddComponent<game::ChildFish>();
  game::Fish* mother = Make(2, true);
  mother->children_ = young;
  // Has to follow Make: cleared any earlier, the calls put in the pool during its two frames would
  // still be waiting.
  game::Mgr::Tool()->m_RMPool.clear();  // she swims only when told here
  Frames(1);
  EXPECT_GE(child->m_Rate, 0.3f);
  EXPECT_LE(child->m_Rate, 0.5f);
  mother->Move();
  RunFor(1.05);
  const Vec3 offset = child->m_StartDis;
  EXPECT_GT(offset.Length(), 0.1f) << "taken at the first call";
  EXPECT_EQ(baby->transform().localScale().x > 0, mother->transform().localScale().x > 0) << "faces as she does";
  EXPECT_NEAR(std::fabs(baby->transform().localScale().x), child->m_Rate, 1e-5);
  RunFor(3.2);
  // The young settle at their offset plus the mother's target, plus up to 1 on each axis. With an
  // offset of (-1.5, -1) and a target of (5, 4), the baby ends between (3.5, 3) and (4.5, 4).
  const Vec3 near = offset + mother->targetPos_;
  const Vec3 at = baby->transform().position();
  EXPECT_GE(at.x, near.x - 1e-3f);
  EXPECT_LE(at.x, near.x + 1 + 1e-3f);
  EXPECT_GE(at.y, near.y - 1e-3f);
  EXPECT_LE(at.y, near.y + 1 + 1e-3f);
  mother->Move();
  RunFor(1.05);
  // Measured afresh at each swim, the offset would take in the last random shift, and the young
  // would stray from their mother bit by bit.
  EXPECT_EQ(child->m_StartDis, offset) << "kept, not taken again";
}

class CloudTest : public test::SceneryFixture {
 protected:
  CloudTest() {
    // With the follower off, the camera moves only when a test moves it, so distances measured
    // from it stay predictable.
    engine::Camera::main()->gameObject()->GetComponent<game::CameraFollow>()->SetEnabled(false);
    camera = &engine::Camera::main()->transform();
  }
  game::DriftingCloud* Make() {
    engine::GameObject* go = Prop("Cloud", 0, 4);
    // Replaces the place Prop chose beside the car, so that the cloud begins level with the camera
    // in x.
    go->transform().SetPosition({camera->position().x, 4, 0});
    auto* cloud = go->AddComponent<game::DriftingCloud>();
    Frames(1);
    return cloud;
  }
  // The sky reaches half of moveWidth_ to either side of the camera, so a result beyond plus or
  // minus that half is outside it.
  float Relative(const game::DriftingCloud* cloud) const {
    return cloud->transform().position().x - camera->position().x;
  }
  engine::Transform* camera = nullptr;
};

TEST_F(CloudTest, TheSkyIsAsWideAsTheScreenShape) {
  struct Case {
    int w, h;
    float width;
  };
  // The width is 60 times the screen's aspect ratio: 1024/768 gives 80, 1280/720 gives 106.67 and
  // 2520/1080 gives 140. The size is set before Make, whose one frame has to fill in moveWidth_.
  for (const Case& c : {Case{1024, 768, 80}, Case{1280, 720, 106.6667f}, Case{2520, 1080, 140}}) {
    engine::Screen::SetSize(c.w, c.h);
    game::DriftingCloud* cloud = Make();
    EXPECT_NEAR(cloud->moveWidth_, c.width, 1e-2) << c.w << "x" << c.h;
    EXPECT_GE(cloud->m_Speed, 0.1f);
    EXPECT_LE(cloud->m_Speed, 0.5f);
    EXPECT_GE(cloud->m_Y, -6);
    EXPECT_LE(cloud->m_Y, 11);
    engine::Destroy(cloud->gameObject());
  }
}

TEST_F(CloudTest, ACloudThatHidesOnReEntryComesBackOnTheSameSideThreeSecondsLater) {
  game::DriftingCloud* cloud = Make();
  const float half = cloud->moveWidth_ / 2;
  // Out on the right again and again until one re-entry hides it.
  for (int i = 0; i < 100 && !cloud->m_HideFlag; ++i) {
    // One unit past the right edge; with a width of 80 that is 41 from the camera. Whether a
    // re-entry hides the cloud is chance, hence up to 100 tries, and the assertion after the loop
    // catches the case where none did.
    cloud->transform().SetPosition({camera->position().x + half + 1, 0, 0});
    Frames(1);
    EXPECT_LT(Relative(cloud), 0) << "re-entered on the left";
  }
  ASSERT_TRUE(cloud->m_HideFlag);
  auto* sprite = cloud->gameObject()->GetComponent<engine::SpriteRenderer>();
  EXPECT_FALSE(sprite->enabled());
  const float drifted = Relative(cloud);
  RunFor(1);
  EXPECT_NEAR(Relative(cloud), drifted, 1e-4) << "a hidden cloud does not drift";
  // Moving the camera while the cloud is hidden shows which camera position the return uses: the
  // old one would leave the cloud 25 units too far left and 3 too low.
  camera->Translate({25, 3, 0});
  // Together with the second already run this makes 3.05 s, just past the three-second wait.
  RunFor(2.05);
  EXPECT_FALSE(cloud->m_HideFlag);
  EXPECT_TRUE(sprite->enabled());
  EXPECT_NEAR(Relative(cloud), -half, 1.5f) << "the left edge of where the camera is now";
  EXPECT_NEAR(cloud->transform().position().y, cloud->m_Y + camera->position().y, 1e-3);
  const float scale = cloud->transform().localScale().x;
  EXPECT_GE(scale, 0.8f);
  EXPECT_LE(scale, 1.2f);
}

// After one long jump of the camera the cloud comes back in once, on the side the
// camera moved towards, and drifts on from there instead of flicking from edge to edge.
TEST_F(CloudTest, ALongCameraJumpBringsTheCloudBackOnceAndItStaysInTheSky) {
  // Both jumps are many sky widths long. A cloud brought back one width per frame would still be
  // far out after two frames: with a width of 80, -500 becomes only -340.
  for (float jump : {500.0f, 20000.0f}) {
    SCOPED_TRACE(jump);
    game::DriftingCloud* cloud = Make();
    const float half = cloud->moveWidth_ / 2;
    camera->Translate({jump, 0, 0});
    Frames(2);
    RunFor(cloud->m_HideFlag ? 3.05 : 0);  // a re-entry may hide it for a while
    float last = Relative(cloud);
    EXPECT_GT(last, half * 0.9f) << "came in on the right";
    // Checked frame by frame, because a cloud flicking from edge to edge could happen to be on the
    // right side again at the end.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      const float now = Relative(cloud);
      EXPECT_LE(std::fabs(now), half) << "step " << i;
      EXPECT_NEAR(now, last, 0.05f) << "no jump to the other side, step " << i;
      last = now;
    }
    engine::Destroy(cloud->gameObject());
    Frames(1);
  }
}

class TetherTest : public test::SceneryFixture {};

TEST_F(TetherTest, ALoosePartPastTheLimitSnapsBackToTheReturnLengthInTheSameDirection) {
  struct Case {
    const char* name;
    bool ball;
    float scale;     // of the tether object
    Vec3 knockedTo;  // local position of the part
    Vec3 expected;   // its local position a frame later
  };
  // A plain part goes back to 0.7 once it is past 0.9, and a ball to 1.8 once past 2.2. Knocked to
  // (0.6, 0.8), a distance of 1, the part returns to 0.7 times that, (0.42, 0.56). The limit is
  // compared in world units but the return length is applied in local ones: at scale 2, 0.5 local
  // counts as 1 and the part ends at 0.7 local. On the half-size tether, 4 local is only 2 world,
  // so the ball stays.
  const Case cases[] = {
      {"knocked 1 unit away", false, 1, {0.6f, 0.8f, 0}, {0.42f, 0.56f, 0}},
      {"within its 0.9", false, 1, {0, -0.85f, 0}, {0, -0.85f, 0}},
      {"scaled tether: 0.5 local is 1 world", false, 2, {-0.5f, 0, 0}, {-0.7f, 0, 0}},
      {"ball knocked 2.5 away", true, 1, {0, 2.5f, 0}, {0, 1.8f, 0}},
      {"ball within its 2.2", true, 1, {-1.2f, 1.6f, 0}, {-1.2f, 1.6f, 0}},
      {"ball on a half-size tether within", true, 0.5f, {0, 4, 0}, {0, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* go = Prop("Tether", -5, 2);
    go->transform().SetLocalScale(Vec3::One() * c.scale);
    engine::GameObject* part = engine::GameObject::Create("Part", go);
    game::Tether* tether = c.ball ? go->AddComponent<game::BallTether>() : go->AddComponent<game::Tether>();
    tether->tethers_.emplace_back(part);
    // Lets the tether start with its part at rest before the part is knocked away; the next frame
    // is the one under test.
    Frames(1);
    part->transform().SetLocalPosition(c.knockedTo);
    Frames(1);
    const Vec3 at = part->transform().localPosition();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4);
    EXPECT_NEAR(at.y, c.expected.y, 1e-4);
    engine::Destroy(go);
    Frames(1);
  }
}

TEST_F(TetherTest, TwoTetheredBallsNeverCollideButStillMeetEverythingElse) {
  auto ball = [this](float dx) {
    engine::GameObject* go = Prop("Balloons", dx, 3);
    engine::GameObject* part = engine::GameObject::Create("Ball", go);
    auto* collider = part->AddComponent<engine::CircleCollider2D>();
    go->AddComponent<game::BallTether>()->tethers_.emplace_back(part);
    return collider;
  };
  // The balls hang 8 units apart, so the pair must be ignored from the start and not only once
  // they come near each other.
  engine::CircleCollider2D* a = ball(-4);
  engine::CircleCollider2D* b = ball(4);
  engine::GameObject* rock = Prop("Rock", 0, 3);
  auto* other = rock->AddComponent<engine::CircleCollider2D>();
  Frames(1);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(a, b));
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(a, other));
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(a, CarCollider()));
}

}  // namespace
