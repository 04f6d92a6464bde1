// The props that carry the car or push it: the boat and its landings, rocket pick-ups,
// boosters, magnet tracks and balloons, each met by the real driving car.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/content/validate.h"
#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/camera_follow.h"
#include "game/props/balloon.h"
#include "game/props/boat.h"
#include "game/props/booster.h"
#include "game/props/magnet_track.h"
#include "game/props/pipe_ends.h"
#include "game/props/rocket_pickup.h"
#include "game/props/water.h"
#include "tests/game/drive/drive_fixture.h"

using game::Boat;
using game::Car;

namespace {

// Puts each prop in the way of a real, settled car, lets the physics run and reads the outcome
// from the car's state, its velocity and the prop's own colliders. Most props are plain boxes with
// one game component added; a trigger is often moved onto the car or away from it instead of
// driving the car there, which gives the same enter and leave events at a known moment. Fields are
// filled in before the first frame runs. The boat and balloon fixtures build on this one, while
// the rocket's kick rule is also checked as a bare function.
class CarriersTest : public test::DriveFixture {
 protected:
  CarriersTest() {
    // The sound names the props ask for, each with a length of 1.0, so that playing and looping
    // can be checked without audio files.
    engine::Resources::AddSource(std::make_shared<test::ClipSource>(
        std::map<std::string, double>{{"track_loop", 1.0}, {"balloon_fly", 1.0}}));
    Drive(game::CarData(0));
    Settle();
    // Asleep at rest, the car would meet no trigger put around it.
    car->WakeUp();
  }
  // At rest, wheels included (a wheel still spinning would drive the car on).
  void Stop() {
    Roll(0);
    // The wheels are bodies of their own, so stopping the car's body alone would leave them
    // turning.
    for (engine::Rigidbody2D* b : {Body(), car->m_Wheels[0].Get(), car->m_Wheels[1].Get()}) b->SetAngularVelocity(0);
    Frames(3);
    car->WakeUp();
  }

  // A box at a world point; a trigger unless `solid`.
  engine::GameObject* Box(const char* name, engine::Vec3 at, engine::Vec2 size, bool solid = false,
                          engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    // Set after parenting and in world space, so a child box lands at the given point wherever its
    // parent is.
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(!solid);
    return o;
  }
  // The body's collider only. The wheels have their own, which tests must ask for separately.
  engine::Collider2D* CarCollider() const { return car->bodyCollider_->GetComponent<engine::Collider2D>(); }
  // The spring frequency of one wheel's suspension: 7 in normal driving and 15 while a magnet
  // track holds the car.
  float Frequency(bool left) const {
    return (left ? car->leftWheelJoint_ : car->rightWheelJoint_)->suspension().frequency;
  }
};

// ---------------------------------------------------------------- boat

class BoatTest : public CarriersTest {
 protected:
  // A floating boat (no gravity) left of the car at deck height, its right boarding
  // trigger around the car or, with `reach` false, well clear of it.
  Boat* MakeBoat(float minX, float maxX, float atX, bool reach = true) {
    const engine::Vec3 c = CarPosition();
    // Solid and four units above the car, so the deck doesn't touch it and only the boarding
    // trigger can start a crossing.
    engine::GameObject* o = Box("Boat", {atX, c.y + 4, 0}, {3, 0.4f}, true);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    body->SetBodyType(engine::RigidbodyType2D::Static);
    boat = o->AddComponent<Boat>();
    // Both triggers are children and travel with the boat. This one sits 50 units aside and 40 up,
    // where the car can't set it off.
    boat->left_ = Box("Left", {atX - 50, c.y + 40, 0}, {1, 1}, false, o);
    boat->right_ = Box("Right", reach ? engine::Vec3{c.x, c.y, 0} : engine::Vec3{atX + 50, c.y + 40, 0}, {2, 2},
                       false, o);
    // The landings are set after the component is added, so tests run at least one frame before
    // they use the boat.
    boat->minX_ = minX;
    boat->maxX_ = maxX;
    return boat;
  }
  engine::Rigidbody2D* BoatBody() const { return boat->gameObject()->GetComponent<engine::Rigidbody2D>(); }
  float BoatX() const { return boat->transform().position().x; }
  // A screen point level with the boat plus dx pixels; the height is fixed, so only the side of
  // the boat differs between two fingers.
  engine::Vec2 BesideBoat(float dx) const {
    engine::Vec2 s = ScreenOf(boat->transform().position());
    return {s.x + dx, static_cast<float>(engine::Screen::height()) - 5};
  }

  // The boat made last. The helpers above read it, so MakeBoat has to come first.
  Boat* boat = nullptr;
};

TEST_F(BoatTest, TheCarBoardingTakesItOverAndTheFarLandingGivesItBack) {
  const float x0 = CarPosition().x - 2;
  // It starts on its left landing, with the far one three units to the right and the trigger
  // already around the car.
  MakeBoat(x0, x0 + 3, x0);
  Frames(3);
  ASSERT_EQ(boat->GetState(), Boat::State::Move) << "the car is in the active boarding trigger";
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Right) << "it starts exactly at _MinX";
  EXPECT_EQ(car->transform().parent(), &boat->transform());
  EXPECT_EQ(car->GetControlState(), Car::ControlState::LostControl);
  EXPECT_EQ(car->GetDriveState(), State::Brake);
  EXPECT_EQ(BoatBody()->bodyType(), engine::RigidbodyType2D::Dynamic);
  // Both triggers are off during the crossing, so the car on board can't set off another boarding.
  EXPECT_FALSE(boat->left_->activeSelf());
  EXPECT_FALSE(boat->right_->activeSelf());
  const auto* type = engine::Registry::Instance().Find("Boat");
  EXPECT_EQ(type->FindField("m_State")->write(*boat), "Move") << "scripts read the state by name";

  RunFor(2);
  EXPECT_EQ(boat->GetState(), Boat::State::Wait);
  // The exact position matters: the next heading is chosen by comparing it with _MinX, and being a
  // hundredth off would send the boat the wrong way.
  EXPECT_FLOAT_EQ(BoatX(), x0 + 3) << "put exactly on the far landing";
  EXPECT_EQ(BoatBody()->bodyType(), engine::RigidbodyType2D::Static);
  EXPECT_TRUE(boat->left_->activeSelf()) << "the trigger away from this shore waits for the way back";
  EXPECT_FALSE(boat->right_->activeSelf());
  EXPECT_EQ(car->transform().parent(), nullptr);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  EXPECT_EQ(car->GetDriveState(), State::Brake) << "braked until the next finger-down";
}

TEST_F(BoatTest, HeadsRightOnlyFromExactlyTheLeftLanding) {
  struct Case {
    float offset;
    Boat::DriveState heading;
  };
  // The comparison has no tolerance: at offset 0 it goes right, at 0.01 already left, and at 4 it
  // lies on the right landing.
  for (Case c : {Case{0, Boat::DriveState::Right}, Case{0.01f, Boat::DriveState::Left},
                 Case{2, Boat::DriveState::Left}, Case{4, Boat::DriveState::Left}}) {
    SCOPED_TRACE(c.offset);
    const float x0 = CarPosition().x - 2;
    MakeBoat(x0, x0 + 4, x0 + c.offset, false);
    Frames(1);
    // Setting the state by hand starts a crossing without any contact, as these boats are built
    // out of the car's reach.
    boat->SetState(Boat::State::Move);
    EXPECT_EQ(boat->GetDriveState(), c.heading);
    // While the boat moves, the car is its child. Going back to Wait lets the car go before the
    // boat is destroyed.
    boat->SetState(Boat::State::Wait);
    engine->DestroyImmediate(boat->gameObject());
  }
}

TEST_F(BoatTest, FingersSteerItByTheirSideAndLiftingLetsItDrift) {
  // With the camera held still, the screen points shift only because the boat itself moves.
  engine::Camera::main()->gameObject()->GetComponent<game::CameraFollow>()->SetEnabled(false);
  const float x0 = CarPosition().x - 2;
  // Twenty units of water on either side keep it from landing during the test, and since it isn't
  // at _MinX it first heads left.
  MakeBoat(x0 - 20, x0 + 20, x0, false);
  Frames(1);
  Down(BesideBoat(200));
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Inertia) << "while waiting the fingers do nothing to it";
  Up(BesideBoat(200));
  boat->SetState(Boat::State::Move);
  ASSERT_EQ(boat->GetDriveState(), Boat::DriveState::Left);
  RunFor(0.5);
  EXPECT_LT(BoatBody()->velocity().x, -3) << "pushed with ten times its mass";

  Down(BesideBoat(200));
  // A finger on the other side turns the heading at once, though the boat is still gliding left.
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Right);
  Up(BesideBoat(200));
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Inertia);
  // Taken right after lifting, so the later comparison shows whether anything still pushes or
  // brakes the boat.
  const float drifting = BoatBody()->velocity().x;
  RunFor(0.5);
  EXPECT_NEAR(BoatBody()->velocity().x, drifting, 0.1) << "nothing pushes a drifting boat";
  Down(BesideBoat(-200));
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Left);
  Up(BesideBoat(-200));
  EXPECT_EQ(car->GetControlState(), Car::ControlState::LostControl) << "the car ignores the fingers on board";
}

// From the start the car can only reach the boat at its first landing: put back there, it
// must find the boat waiting for it again, and the boat must not go on carrying it.
TEST_F(BoatTest, ACarPutBackAtTheStartFindsTheBoatBackAtItsFirstLanding) {
  const float x0 = CarPosition().x - 2;
  MakeBoat(x0, x0 + 3, x0, false);
  Frames(1);
  // Nothing has moved yet, so this covers the case where the boat is already where the car needs
  // it.
  car->ResetPos();
  EXPECT_EQ(boat->GetState(), Boat::State::Wait) << "a boat at its first landing stays there";
  EXPECT_EQ(BoatBody()->bodyType(), engine::RigidbodyType2D::Static);

  // The car crosses to the far landing first, three units away, so that the next reset leaves it
  // without a boat at the start.
  boat->SetState(Boat::State::Move);
  RunFor(2);
  ASSERT_EQ(boat->GetState(), Boat::State::Wait);
  ASSERT_FLOAT_EQ(BoatX(), x0 + 3);
  car->ResetPos();
  EXPECT_EQ(boat->GetState(), Boat::State::Move) << "it casts off for home";
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Left);
  EXPECT_FALSE(boat->left_->activeSelf());
  // Only this return trip is made empty. A car taken along would be dragged away from the start it
  // was just put on.
  EXPECT_EQ(car->transform().parent(), nullptr) << "without the car";
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  Down(BesideBoat(300));
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Left) << "the child's finger steers the car, not the empty boat";
  Up(BesideBoat(300));
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Left);
  RunFor(3);
  EXPECT_EQ(boat->GetState(), Boat::State::Wait);
  // Landing exactly on x0 is what makes the next crossing head right again.
  EXPECT_FLOAT_EQ(BoatX(), x0);
  EXPECT_EQ(BoatBody()->bodyType(), engine::RigidbodyType2D::Static);
  EXPECT_TRUE(boat->right_->activeSelf()) << "the boarding trigger for a car from the start";
  EXPECT_FALSE(boat->left_->activeSelf());

  // The empty trip must leave no trace: this start takes the car on board and listens to fingers
  // again.
  boat->SetState(Boat::State::Move);
  EXPECT_EQ(car->transform().parent(), &boat->transform()) << "the next crossing takes the car as ever";
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Right);
  Down(BesideBoat(-300));
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Left) << "and the fingers steer it again";
  Up(BesideBoat(-300));
  boat->SetState(Boat::State::Wait);
}

TEST_F(BoatTest, ACarPutBackOnTheWayOverIsLetGoAndTheBoatTurnsForHome) {
  const float x0 = CarPosition().x - 2;
  // A far landing 30 units away keeps the boat under way when the car is put back.
  MakeBoat(x0, x0 + 30, x0, false);
  Frames(1);
  boat->SetState(Boat::State::Move);
  RunFor(0.5);
  // Makes sure the boat has really left; otherwise the reset would only repeat the case of a boat
  // still at its landing.
  ASSERT_GT(BoatX(), x0 + 0.5f);
  car->ResetPos();
  EXPECT_EQ(car->transform().parent(), nullptr) << "the boat does not drag the car off the start";
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  EXPECT_EQ(boat->GetState(), Boat::State::Move);
  // It was heading right, so the reset has to reverse it and not just let it finish the crossing.
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Left);
  RunFor(3);
  EXPECT_EQ(boat->GetState(), Boat::State::Wait);
  EXPECT_FLOAT_EQ(BoatX(), x0);
  EXPECT_TRUE(boat->right_->activeSelf());
}

TEST_F(BoatTest, LandingsTheWrongWayRoundAreCrossedAsIfSorted) {
  const float x0 = CarPosition().x - 2;
  // The boat lies between the two, with the left landing given as x0 + 10 and the right one as x0.
  MakeBoat(x0 + 10, x0, x0 + 5, false);
  Frames(1);
  EXPECT_TRUE(Logged("the landings are the wrong way round"));
  boat->SetState(Boat::State::Move);
  EXPECT_EQ(boat->GetDriveState(), Boat::DriveState::Left);
  Frames(3);
  EXPECT_EQ(boat->GetState(), Boat::State::Move) << "not thrown onto a landing at once";
  // Taken unsorted, x0 + 5 is both below the minimum and above the maximum, and the boat would
  // count as arrived on its first step. The tolerance allows for three frames of travel.
  EXPECT_NEAR(BoatX(), x0 + 5, 0.1);
  RunFor(2);
  EXPECT_EQ(boat->GetState(), Boat::State::Wait);
  EXPECT_FLOAT_EQ(BoatX(), x0) << "landed on the nearer end of its way";
  // A little longer, to see that it rests there and doesn't set off again or jump to the other
  // end.
  RunFor(0.5);
  EXPECT_FLOAT_EQ(BoatX(), x0);
}

// Landings the wrong way round, or both at one place (the boat would never move), are faults.
TEST_F(BoatTest, ContentChecksReportLandingsTheWrongWayRound) {
  for (auto [minX, maxX, faulty] : {std::tuple{10.0f, 0.0f, true}, std::tuple{0.0f, 10.0f, false},
                                    std::tuple{3.0f, 3.0f, true}}) {
    SCOPED_TRACE(testing::Message() << minX << " " << maxX);
    // The three object paths lead to children that exist in the scene below, so the landings are
    // the only thing that can be reported.
    const nlohmann::json ferry = {{"type", "Boat"},       {"_MinX", minX},       {"_MaxX", maxX},
                                 {"_ExitTri", "Ferry/Deck"}, {"_Left", "Ferry/Left"}, {"_Right", "Ferry/Right"}};
    const nlohmann::json doc = {
        {"scene", "boats"},
        {"objects",
         {{{"name", "Ferry"},
           {"components", {ferry}},
           {"children", {{{"name", "Deck"}}, {{"name", "Left"}}, {{"name", "Right"}}}}}}}};
    const std::filesystem::path root = dataDir / "content";
    std::filesystem::create_directories(root / "scenes");
    // The same file is overwritten for each pair, so every check sees just one scene.
    std::ofstream(root / "scenes" / "boats.json") << doc.dump();
    auto errors = engine::Content::Validate(root.string());
    if (!faulty) {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    // Exactly one error: the pair is reported once, on the boat's own object, and not separately
    // for each field.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].objectPath, "Ferry");
    EXPECT_THAT(errors[0].message, ::testing::HasSubstr("_MinX"));
  }
}

// ---------------------------------------------------------------- rockets

TEST(RocketKick, OnlyACarGoingTheRocketsWayIsKickedAndAStandingCarIsNot) {
  struct Case {
    bool doubleDir, right;
    float vx;
    bool spent;
    float ratio;
  };
  // With both directions allowed, the sign follows the car's velocity, and at 0 the rocket is
  // spent for a ratio of 0. A one-way rocket ignores a car coming against it, but kicks a standing
  // one its own way.
  const Case cases[] = {
      {true, true, 4, true, 0.5f},    {true, false, -4, true, -0.5f}, {true, true, 0, true, 0},
      {false, true, -4, false, 0},    {false, true, 4, true, 0.5f},   {false, true, 0, true, 0.5f},
      {false, false, 4, false, 0},    {false, false, -4, true, -0.5f}, {false, false, 0, true, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.doubleDir << c.right << " vx " << c.vx);
    // A value no case expects, so a ratio of 0 passes only if Kick wrote it, even when the rocket
    // isn't spent.
    float ratio = 99;
    EXPECT_EQ(game::RocketPickup::Kick(c.doubleDir, c.right, 0.5f, c.vx, ratio), c.spent);
    EXPECT_FLOAT_EQ(ratio, c.ratio);
  }
}

TEST_F(CarriersTest, ARocketKicksTheCarTheWayItRollsOrLetsItPassUntouched) {
  struct Case {
    bool doubleDir, right;
    float vx;
    int kick;  // the sign of the kick, 0 for none
  };
  // The second case has right set but rolls left and is kicked left, so a rocket for both
  // directions doesn't look at that flag.
  for (Case c : {Case{true, true, 4, 1}, Case{true, true, -4, -1}, Case{false, true, -4, 0}, Case{false, false, 4, 0},
                 Case{false, false, -4, -1}}) {
    SCOPED_TRACE(testing::Message() << c.doubleDir << c.right << " vx " << c.vx);
    Stop();
    Roll(c.vx);
    engine::GameObject* o = Box("Rocket", CarPosition(), {1, 1});
    o->AddComponent<engine::SpriteRenderer>();
    auto* rocket = o->AddComponent<game::RocketPickup>();
    rocket->doubleDir_ = c.doubleDir;
    rocket->right_ = c.right;
    rocket->rate_ = 0.5f;
    Frames(2);
    const float vx = Body()->velocity().x;
    // Rolling alone changes the speed a little, hence the wide margin of 2. A kick must gain more
    // than 8 its own way: from -4 to -13 with kick -1 gives 9.
    if (c.kick == 0) EXPECT_NEAR(vx, c.vx, 2);
    else EXPECT_GT(c.kick * (vx - c.vx), 8);
    // A spent rocket switches its collider off, so it can't kick twice; one that let the car pass
    // stays ready.
    EXPECT_EQ(o->GetComponent<engine::BoxCollider2D>()->enabled(), c.kick == 0);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(o->GetComponent<engine::SpriteRenderer>()->color.a, c.kick == 0 ? 1 : 0) << "faded out when spent";
    // Removed at once, or the next case would start with two rockets around the car.
    engine->DestroyImmediate(o);
  }
}

TEST_F(CarriersTest, ASpentRocketComesBackAfterThreeSecondsAndBobsMeanwhile) {
  Stop();
  Roll(4);
  const engine::Vec3 at = CarPosition();
  engine::GameObject* o = Box("Rocket", at, {1, 1});
  o->AddComponent<engine::SpriteRenderer>();
  o->AddComponent<game::RocketPickup>();
  Frames(2);
  auto* collider = o->GetComponent<engine::BoxCollider2D>();
  // Confirms that the rocket was spent, as the three seconds are counted from here.
  ASSERT_FALSE(collider->enabled());
  RunFor(0.5);
  EXPECT_NEAR(o->transform().position().y, at.y + 0.25f, 0.05) << "half way up in half a second";
  // About 2.9 s have passed by now, just short of the return; the 0.4 s that follow bring it to
  // 3.3.
  RunFor(2.4);
  EXPECT_FALSE(collider->enabled());
  RunFor(0.4);
  // The collider and the sprite's full opacity come back together, so a visible rocket is one that
  // works.
  EXPECT_TRUE(collider->enabled());
  EXPECT_FLOAT_EQ(o->GetComponent<engine::SpriteRenderer>()->color.a, 1);
}

// ---------------------------------------------------------------- boosters

TEST_F(CarriersTest, BoostersActByTheWayTheCarRollsAndPushAlongItsForwardAxis) {
  struct Case {
    game::Booster::AccDirection direction;
    float vx;
    bool pushed;
  };
  using D = game::Booster::AccDirection;
  // The direction only decides which way the car must be rolling. The push itself goes forward in
  // both working cases, so a car rolling back at -4 gains speed towards +x.
  for (Case c : {Case{D::Right, 4, true}, Case{D::Right, -4, false}, Case{D::Left, -4, true}, Case{D::Left, 4, false}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " vx " << c.vx);
    Stop();
    // A strip in the ground under both wheels.
    engine::GameObject* o = Box("Booster", {CarPosition().x, -0.05f, 0}, {12, 0.2f}, true);
    // The strip is solid and not a trigger, so the booster works by the contact of what stands on
    // it.
    auto* booster = o->AddComponent<game::Booster>();
    booster->direction_ = c.direction;
    // A frame for the booster to start before the car gets its speed.
    Frames(1);
    Roll(c.vx);
    RunFor(0.1);
    // Measured against the starting speed and not as a distance, so a small loss by rolling stays
    // within the margin of 1.
    const float gained = Body()->velocity().x - c.vx;
    if (c.pushed) EXPECT_GT(gained, 2) << "forward, also when the car rolls back";
    else EXPECT_NEAR(gained, 0, 1);
    engine->DestroyImmediate(o);
  }
}

TEST_F(CarriersTest, WhateverRestsOnTheRunUpPressesTheCarDownAlongItsOwnAxes) {
  // The car floats without gravity, tipped a quarter turn back, while a crate far away
  // lies on the run-up: each step the car is pushed along its own down axis.
  for (engine::Rigidbody2D* b : {Body(), car->m_Wheels[0].Get(), car->m_Wheels[1].Get()}) b->SetGravityScale(0);
  // The strip, the booster and the crate are all 40 units or more away, so nothing here touches
  // the car itself.
  engine::GameObject* strip = Box("Run-up", {CarPosition().x + 40, -0.05f, 0}, {6, 0.2f}, true);
  Box("Booster", {CarPosition().x + 100, -0.05f, 0}, {2, 0.2f}, true)->AddComponent<game::Booster>()->preAcc_ = strip;
  engine::GameObject* crate = Box("Crate", {CarPosition().x + 40, 1, 0}, {1, 1}, true);
  // The crate keeps its gravity and so rests on the strip, while the car floats.
  crate->AddComponent<engine::Rigidbody2D>();
  Frames(1);
  // Lifted clear of the ground, so that tipping it doesn't press it into the floor.
  car->transform().SetPosition(CarPosition() + engine::Vec3{0, 5, 0});
  // A turn by 90 degrees takes the car's down axis from (0, -1) to (1, 0), which makes the push
  // easy to tell from gravity.
  car->transform().SetEulerAngles({0, 0, 90});
  car->SetControlState(Car::ControlState::SystemControl);  // no turning back upright meanwhile
  // Clears whatever speed the car has before the push is measured.
  Stop();
  RunFor(1);
  EXPECT_GT(Body()->velocity().x, 3) << "its own down points along world +x when tipped back";
  EXPECT_NEAR(Body()->velocity().y, 0, 1);
}

// ---------------------------------------------------------------- magnet tracks

TEST_F(CarriersTest, AMagnetTrackHoldsTheCarUntilItsExitHandsItBackToTheFingers) {
  // The exit waits 100 units away until the test moves it onto the car.
  engine::GameObject* exit = Box("Exit", {CarPosition().x + 100, 0, 0}, {1, 1});
  engine::GameObject* o = Box("Track", CarPosition(), {4, 4});
  o->AddComponent<game::MagnetTrack>()->exitTri_ = exit;
  Frames(2);
  EXPECT_EQ(car->GetDriveMode(), Car::DriveMode::Agravic);
  EXPECT_FLOAT_EQ(Frequency(true), 15);
  EXPECT_FLOAT_EQ(Frequency(false), 15);
  // Only the middle value differs from normal driving, where it is 7; the other two must stay as
  // they were.
  EXPECT_EQ(car->leftWheelJoint_->suspension(), (engine::JointSuspension2D{0.7f, 15, 90}));
  EXPECT_TRUE(game::Mgr::Audio()->IsPlaying("track_loop"));
  EXPECT_TRUE(game::Mgr::Audio()->GetAudio("track_loop")->loop);

  // A finger held on the right half while the car reaches the exit.
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 700});
  Frames(1);
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "the car ignores fingers on the track";
  // The car is still inside the track's own area here, so it's the exit that releases it and not
  // leaving the track.
  exit->transform().SetPosition(CarPosition());
  Frames(2);
  EXPECT_EQ(car->GetDriveMode(), Car::DriveMode::Default);
  EXPECT_EQ(car->rightWheelJoint_->suspension(), (engine::JointSuspension2D{0.7f, 7, 90}));
  EXPECT_FALSE(game::Mgr::Audio()->IsPlaying("track_loop"));
  // The finger went down while the car ignored it. The exit therefore has to look at fingers
  // already held, as no new press will come.
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "the held finger drives on";
}

TEST_F(CarriersTest, LeavingATrackSidewaysLetsGoWithoutReadingTheFingers) {
  engine::GameObject* o = Box("Track", CarPosition(), {4, 4});
  // No exit is set: a simple track must cope without one and let go once the car leaves its area.
  o->AddComponent<game::MagnetTrack>();
  Frames(2);
  ASSERT_EQ(car->GetDriveMode(), Car::DriveMode::Agravic);
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 700});
  Frames(1);
  // Moving the track 30 units up makes the car leave it without the car itself having moved.
  o->transform().SetPosition(CarPosition() + engine::Vec3{0, 30, 0});
  Frames(2);
  EXPECT_EQ(car->GetDriveMode(), Car::DriveMode::Default);
  EXPECT_FLOAT_EQ(Frequency(true), 7);
  // The finger is still held on the right, which at an exit would have meant Forward.
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "the state it had before the track";
}

TEST_F(CarriersTest, ATrackWithTwoExitsLetsGoOnlyAtThem) {
  engine::GameObject* exit2 = Box("Exit 2", {CarPosition().x + 100, 0, 0}, {1, 1});
  engine::GameObject* o = Box("Track", CarPosition(), {4, 4});
  auto* track = o->AddComponent<game::MagnetTrackTwoExits>();
  // The exits lie 100 units off on either side, so neither can be reached by accident while the
  // track moves.
  track->exitTri_ = Box("Exit 1", {CarPosition().x - 100, 0, 0}, {1, 1});
  track->exitTri2_ = exit2;
  Frames(2);
  ASSERT_EQ(car->GetDriveMode(), Car::DriveMode::Agravic);
  o->transform().SetPosition(CarPosition() + engine::Vec3{0, 30, 0});
  Frames(2);
  EXPECT_EQ(car->GetDriveMode(), Car::DriveMode::Agravic) << "leaving its own area does nothing";
  // The second exit is the one tried, to show that it releases the car just as the first kind of
  // track's only exit does.
  exit2->transform().SetPosition(CarPosition());
  Frames(2);
  EXPECT_EQ(car->GetDriveMode(), Car::DriveMode::Default);
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "handed back with no finger down";
}

TEST_F(CarriersTest, ATrackWithTwoExitsLetsGoOfACarPutBackAtTheStart) {
  engine::GameObject* o = Box("Track", CarPosition(), {4, 4});
  auto* track = o->AddComponent<game::MagnetTrackTwoExits>();
  track->exitTri_ = Box("Exit 1", {CarPosition().x - 100, 0, 0}, {1, 1});
  track->exitTri2_ = Box("Exit 2", {CarPosition().x + 100, 0, 0}, {1, 1});
  Frames(2);
  ASSERT_EQ(car->GetDriveMode(), Car::DriveMode::Agravic);
  // The car drops off the track, away from both exits, and comes to lie on its roof.
  o->transform().SetPosition(CarPosition() + engine::Vec3{0, 30, 0});
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 700});
  Frames(2);
  // Neither leaving the area nor the finger has freed the car, so the reset below is what does it.
  ASSERT_EQ(car->GetDriveMode(), Car::DriveMode::Agravic);
  car->ResetPos();
  EXPECT_EQ(car->GetDriveMode(), Car::DriveMode::Default) << "under gravity again, not clinging from the start";
  EXPECT_FLOAT_EQ(Frequency(true), 7);
  EXPECT_FLOAT_EQ(Frequency(false), 7);
  EXPECT_FALSE(game::Mgr::Audio()->IsPlaying("track_loop"));
  // A reset reads the held finger as an exit does, so the child needn't lift it and press again.
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "the held finger drives on";
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 700});
  Frames(1);
}

// ---------------------------------------------------------------- pipes

TEST_F(CarriersTest, ThePipeStillsItsWaterWhileTheCarsBodyIsInside) {
  // One water is shared by both ends: the mouth stills it and the far end wakes it again.
  auto* water = engine::GameObject::Create("Pipe Water")->AddComponent<game::Water>();
  const engine::Vec3 at = CarPosition();
  engine::GameObject* mouth = Box("Mouth", at + engine::Vec3{0, 30, 0}, {1, 6});
  mouth->AddComponent<game::PipeEntrance>()->water_ = water;
  engine::GameObject* end = Box("End", at + engine::Vec3{0, 30, 0}, {1, 6});
  end->AddComponent<game::PipeExit>()->water_ = water;
  // Only a wheel in the mouth: the water stays live.
  mouth->transform().SetPosition(car->leftWheel_->transform().position() + engine::Vec3{-0.9f, 0, 0});
  // A box this small beside the left wheel's outer edge reaches the wheel but not the body.
  mouth->GetComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
  Frames(2);
  EXPECT_EQ(water->type_, game::Water::Type::Interaction);
  // Full size again before it moves to the car, so this time the body is met.
  mouth->GetComponent<engine::BoxCollider2D>()->SetSize({1, 6});
  mouth->transform().SetPosition(at);
  Frames(2);
  EXPECT_EQ(water->type_, game::Water::Type::Animation);
  // The car is now between the two ends, and the water has to stay still for the whole way
  // through.
  mouth->transform().SetPosition(at + engine::Vec3{0, 30, 0});
  Frames(2);
  EXPECT_EQ(water->type_, game::Water::Type::Animation) << "leaving the mouth changes nothing";
  end->transform().SetPosition(at);
  Frames(2);
  EXPECT_EQ(water->type_, game::Water::Type::Animation) << "entering the far end changes nothing";
  end->transform().SetPosition(at + engine::Vec3{0, 30, 0});
  Frames(2);
  // Leaving the far end is what brings the water back; entering it wasn't enough.
  EXPECT_EQ(water->type_, game::Water::Type::Interaction);
}

// ---------------------------------------------------------------- balloons

class BalloonTest : public CarriersTest {
 protected:
  // It hangs where it is put, since its gravity is 0; any rise or fall comes from the balloon's
  // own behaviour.
  engine::GameObject* MakeBalloon(engine::Vec3 at) {
    engine::GameObject* o = engine::GameObject::Create("Balloon");
    o->transform().SetPosition(at);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    o->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<game::Balloon>();
    return o;
  }
  // Asks about the car's body alone; where the wheels matter they are checked on their own.
  bool CarIgnores(engine::GameObject* o) const {
    return engine::Physics2D::GetIgnoreCollision(o->GetComponent<engine::Collider2D>(), CarCollider());
  }
};

TEST_F(BalloonTest, ABumpSetsItRisingAndASecondLaterTheCarPassesThrough) {
  engine::GameObject* b = MakeBalloon(CarPosition() + engine::Vec3{2.5f, 0, 0});
  // A second balloon that is never touched, to catch an effect that spreads to all of them.
  engine::GameObject* other = MakeBalloon(CarPosition() + engine::Vec3{0, 30, 0});
  Frames(1);
  Roll(6);
  RunFor(0.5);
  auto* body = b->GetComponent<engine::Rigidbody2D>();
  // Negative gravity makes it rise. The bump came less than a second ago, so the car still
  // collides with it.
  EXPECT_FLOAT_EQ(body->gravityScale(), -1);
  EXPECT_FALSE(CarIgnores(b));
  // This makes 1.5 s since the car set off, more than a second after the bump.
  RunFor(1);
  EXPECT_TRUE(CarIgnores(b));
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(
      b->GetComponent<engine::Collider2D>(), car->leftWheel_->GetComponent<engine::Collider2D>()));
  EXPECT_FALSE(CarIgnores(other));
  EXPECT_FLOAT_EQ(other->GetComponent<engine::Rigidbody2D>()->gravityScale(), 0);
}

TEST_F(BalloonTest, TwoBumpsSwitchOffOnlyTheSamePairTwice) {
  engine::GameObject* b = MakeBalloon(CarPosition() + engine::Vec3{0, 30, 0});
  engine::GameObject* other = MakeBalloon(CarPosition() + engine::Vec3{3, 30, 0});
  Frames(1);
  auto* balloon = b->GetComponent<game::Balloon>();
  // Called directly, so the two bumps come exactly half a second apart, whatever the car does.
  balloon->OnBump();
  RunFor(0.5);
  balloon->OnBump();
  RunFor(0.6);
  EXPECT_TRUE(CarIgnores(b)) << "the first second is over";
  // The clock is at 1.1 s. The first bump's second ended at 1.0 and the other ends at 1.5, so
  // collision is turned back on in between to make the second switch visible.
  engine::Physics2D::IgnoreCollision(b->GetComponent<engine::Collider2D>(), CarCollider(), false);
  RunFor(0.5);
  EXPECT_TRUE(CarIgnores(b)) << "the second sequence switched it off again";
  EXPECT_FALSE(CarIgnores(other));
  // Only pairs with the car are switched off; two balloons still push each other.
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(b->GetComponent<engine::Collider2D>(),
                                                     other->GetComponent<engine::Collider2D>()));
}

TEST_F(BalloonTest, OnlyABumpedBalloonGoesOnceOffScreen) {
  engine::GameObject* resting = MakeBalloon(CarPosition() + engine::Vec3{0, 30, 0});
  engine::GameObject* flying = MakeBalloon(CarPosition() + engine::Vec3{3, 30, 0});
  Frames(1);
  flying->GetComponent<game::Balloon>()->OnBump();
  // Weak references turn empty when the object dies, so both can be asked about afterwards.
  engine::WeakRef<engine::GameObject> r = resting, f = flying;
  // Both get the same off-screen notice, and only the earlier bump sets them apart.
  for (auto* o : {resting, flying}) o->GetComponent<game::Balloon>()->OnInvisible();
  Frames(1);
  EXPECT_TRUE(r);
  EXPECT_FALSE(f);
}

}  // namespace
