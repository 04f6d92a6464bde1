// The snowy mountain's props met by the real driving car: ice that the car skids over and a
// conveyor belt that carries it, each taking the car only from the child's hands and always
// giving it back.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/colliders.h"
#include "game/core/mgr_audio.h"
#include "game/props/conveyor_belt.h"
#include "game/props/ice_slide.h"
#include "tests/game/drive/drive_fixture.h"

using game::Car;
using game::ConveyorBelt;
using game::IceSlide;

namespace {

// Puts a real car on the road, settled and awake, before each test lays its prop. The helpers
// build ice or a belt around x ranges in world units, and the tests then step frames and watch the
// prop's state and the car's control state change together.
class SnowPropsTest : public test::DriveFixture {
 protected:
  SnowPropsTest() {
    // Both clips last one second and carry the names that the tests later ask Playing about.
    engine::Resources::AddSource(std::make_shared<test::ClipSource>(
        std::map<std::string, double>{{"ice_skid", 1.0}, {"belt_loop", 1.0}}));
    Drive(game::CarData(0));
    Settle();
    car->WakeUp();
  }

  // A slab lying on the road from x = `from` to `to`, a little above it, with a short ramp at
  // each end so that the wheels roll onto it without a step.
  engine::GameObject* Slab(const char* name, float from, float to) {
    engine::GameObject* o = engine::GameObject::Create(name);
    auto* edge = o->AddComponent<engine::EdgeCollider2D>();
    // Slab("Ice", 8, 30) gives the points (7, 0), (8, 0.05), (30, 0.05) and (31, 0), so the
    // surface reaches one unit past each end of the named range.
    edge->SetPoints({{from - 1, 0}, {from, 0.05f}, {to, 0.05f}, {to + 1, 0}});
    edge->SetFriction(1);
    return o;
  }
  IceSlide* Ice(float from, float to) {
    engine::GameObject* o = Slab("Ice", from, to);
    auto* ice = o->AddComponent<IceSlide>();
    engine::GameObject* sparkles = engine::GameObject::Create("Sparkles", o);
    // The particle system is wired by hand, on a child of the ice, so that the tests can see
    // whether it emits and where it is.
    ice->sparkles_ = sparkles->AddComponent<engine::ParticleSystem>();
    return ice;
  }
  // A belt whose far end (by the way it runs) has its exit trigger.
  ConveyorBelt* Belt(float from, float to, float speed) {
    engine::GameObject* o = Slab("Belt", from, to);
    auto* belt = o->AddComponent<ConveyorBelt>();
    belt->speed_ = speed;
    engine::GameObject* exit = engine::GameObject::Create("Exit", o);
    // The sign of `speed` picks the end: Belt(8, 20, 4) puts the exit at x = 20.5, and Belt(-4,
    // 10, -3) at -4.5.
    exit->transform().SetPosition({speed > 0 ? to + 0.5f : from - 0.5f, 1, 0});
    auto* box = exit->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.5f, 3});
    // As a trigger, the box notices the car without standing in its way.
    box->SetIsTrigger(true);
    belt->exitTri_ = exit;
    return belt;
  }
  // The finger stays down until a test lifts it, so a prop that hands the car back finds it still
  // held.
  void HoldRight() { Down(Beside(300)); }
  bool Playing(const char* clip) const { return game::Mgr::Audio()->IsPlaying(clip); }
  float Vx() const { return Body()->velocity().x; }
};

// ---------------------------------------------------------------- ice

TEST_F(SnowPropsTest, TheCarSkidsOverTheIceAtTheSpeedItCameAndTheFingerDrivesItOnBeyond) {
  IceSlide* ice = Ice(8, 30);
  // The loop below also stops at x = 30, so ice that never takes the moving car ends in a failed
  // assertion and not in an endless run.
  HoldRight();
  while (ice->GetState() == IceSlide::State::Waiting && CarPosition().x < 30) Frames(1);
  ASSERT_EQ(ice->GetState(), IceSlide::State::Gliding);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::LostControl) << "the finger held no longer drives";
  EXPECT_TRUE(WheelsLocked());
  EXPECT_TRUE(Playing("ice_skid"));
  EXPECT_TRUE(ice->sparkles_->isEmitting());
  // Taken in the frame the glide is first seen, as the yardstick for the loss of speed: a car that
  // came at 10 must still do more than 8 half a second later.
  const float came = Vx();
  ASSERT_GT(came, 8);

  RunFor(0.5);
  ASSERT_EQ(ice->GetState(), IceSlide::State::Gliding);
  EXPECT_GT(Vx(), came * 0.8f) << "locked wheels on ice lose little (braked on the road, half in this time)";
  EXPECT_NEAR(ice->sparkles_->transform().position().x, CarPosition().x, 2) << "the sparkles_ fly from under the car";

  while (ice->GetState() == IceSlide::State::Gliding && CarPosition().x < 60) Frames(1);
  EXPECT_EQ(ice->GetState(), IceSlide::State::Waiting);
  EXPECT_GT(CarPosition().x, 30) << "let go once off the ice";
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  // No new touch is made after the glide; the drive resumes from the finger that went down before
  // the ice.
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "the held finger drives on";
  EXPECT_FALSE(Playing("ice_skid"));
  EXPECT_FALSE(ice->sparkles_->isEmitting());
}

// Follows the three states of the ice: Gliding while it holds the car, Handed once its time is up
// with the car still on it, and Waiting when the car has left. Handed is what stops the ice from
// taking the same car again at once.
TEST_F(SnowPropsTest, AGlideEndsInTimeAndTheHandedBackCarDrivesOverTheIceUntilItLeavesIt) {
  // The ice comes under the standing car: it glides nowhere.
  IceSlide* ice = Ice(-6, 40);
  Frames(2);
  ASSERT_EQ(ice->GetState(), IceSlide::State::Gliding);
  HoldRight();
  EXPECT_EQ(car->GetDriveState(), State::Brake) << "the finger is ignored while the ice has it";
  // The extra 0.1 seconds carries the run past the glide's time limit.
  RunFor(ice->glideSeconds_ + 0.1);
  EXPECT_EQ(ice->GetState(), IceSlide::State::Handed);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "the held finger drives";
  EXPECT_FALSE(Playing("ice_skid"));
  const float x0 = CarPosition().x;
  // The ice reaches to x = 40, far enough that the car is still on it after this run and Handed
  // can be checked there.
  RunFor(1.5);
  EXPECT_EQ(ice->GetState(), IceSlide::State::Handed) << "bumps on the ice do not take it again";
  EXPECT_GT(CarPosition().x, x0 + 5) << "it drives over the ice like any road";
  while (ice->GetState() == IceSlide::State::Handed && CarPosition().x < 60) Frames(1);
  EXPECT_EQ(ice->GetState(), IceSlide::State::Waiting);
  EXPECT_GT(CarPosition().x, 40) << "ready again once the car has left it";
}

// Each row puts the car into one state and then lays ice under it. PreArrived shows that player
// control alone is not enough: the drive state counts too.
TEST_F(SnowPropsTest, TheIceTakesOnlyACarInTheChildsHandsAndLetsGoOfOnePutBack) {
  struct Case {
    const char* what;
    Car::ControlState control;
    State drive;
    bool taken;
  };
  for (Case c : {Case{"free", Car::ControlState::PlayerControl, State::Inertia, true},
                 Case{"held by a prop", Car::ControlState::LostControl, State::Brake, false},
                 Case{"carried", Car::ControlState::SystemControl, State::Inertia, false},
                 Case{"rolling in at the finish", Car::ControlState::PlayerControl, State::PreArrived, false}}) {
    SCOPED_TRACE(c.what);
    car->SetDriveState(c.drive);
    // The car's own ways into each state: a prop takes it over, a bubble carries it.
    if (c.control == Car::ControlState::LostControl) car->TakeOver(nullptr);
    if (c.control == Car::ControlState::SystemControl) car->Follow(nullptr);
    // The ice is laid after the car has its state, so the first contact already meets the car as
    // the row describes it.
    IceSlide* ice = Ice(-6, 6);
    Frames(2);
    EXPECT_EQ(ice->GetState() == IceSlide::State::Gliding, c.taken);
    if (c.taken) {
      // No frame runs between this call and the checks, so the ice must let go within the call
      // itself.
      exp->CarPutBack();
      EXPECT_EQ(ice->GetState(), IceSlide::State::Waiting);
      EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
    }
    // The ice goes before the car is freed. Left in place, it could take the car as soon as
    // control returned and spoil the next row.
    engine->DestroyImmediate(ice->gameObject());
    car->HandBack(nullptr);
    car->SetDriveState(State::Inertia);
    Frames(2);
  }
}

// ---------------------------------------------------------------- belt

TEST_F(SnowPropsTest, TheBeltCarriesTheBrakedCarToItsEndAtItsOwnSpeedAndHandsItBackThere) {
  ConveyorBelt* belt = Belt(8, 20, 4);
  HoldRight();
  while (belt->GetState() == ConveyorBelt::State::Running && CarPosition().x < 20) Frames(1);
  ASSERT_EQ(belt->GetState(), ConveyorBelt::State::Carrying);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::LostControl);
  EXPECT_TRUE(WheelsLocked());
  EXPECT_TRUE(Playing("belt_loop"));
  // Lifting the finger during the ride is what makes Inertia, not Forward, the right state after
  // the hand-back.
  Up(Beside(300));

  // At 4 units a second this covers about 3.2 units, so a car taken near x = 8 is still well short
  // of the exit at 20.5.
  RunFor(0.8);
  ASSERT_EQ(belt->GetState(), ConveyorBelt::State::Carrying);
  EXPECT_NEAR(Vx(), 4, 0.5) << "the running belt, not the wheels, moves it";
  while (belt->GetState() == ConveyorBelt::State::Carrying && CarPosition().x < 40) Frames(1);
  EXPECT_EQ(belt->GetState(), ConveyorBelt::State::Running);
  EXPECT_NEAR(CarPosition().x, 20, 2) << "handed back at the exit";
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "no finger is down";
  EXPECT_FALSE(Playing("belt_loop"));
}

TEST_F(SnowPropsTest, ABeltRunningBackPutsTheCarOffWhereItCameOnAndLetsItGo) {
  ConveyorBelt* belt = Belt(-4, 10, -3);
  // With the exit out of reach, the belt has to notice by itself that the car has rolled off its
  // left end.
  belt->exitTri_->transform().SetPosition({100, 50, 0});  // nothing hands the car back at the end
  Frames(2);
  ASSERT_EQ(belt->GetState(), ConveyorBelt::State::Carrying);
  while (belt->GetState() == ConveyorBelt::State::Carrying && CarPosition().x > -20) Frames(1);
  EXPECT_EQ(belt->GetState(), ConveyorBelt::State::Running);
  EXPECT_LT(CarPosition().x, -4) << "off the belt's left end";
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
}

TEST_F(SnowPropsTest, RollersTurnAndCleatsGoRoundWithTheBeltAndAPutBackCarIsLetGo) {
  ConveyorBelt* belt = Belt(-6, 6, 4);
  belt->rollerRadius_ = 0.5f;
  // A length of 8 centred on the belt puts the ends of the cleats' path at -4 and 4.
  belt->length_ = 8;
  engine::GameObject* roller = engine::GameObject::Create("Roller", belt->gameObject());
  engine::GameObject* cleat = engine::GameObject::Create("Cleat", belt->gameObject());
  belt->rollers_ = {roller};
  belt->cleats_ = {cleat};
  Frames(2);
  ASSERT_EQ(belt->GetState(), ConveyorBelt::State::Carrying);
  // Placed only after the belt has taken the car, so that the measured quarter second starts from
  // exactly 3.5.
  cleat->transform().SetLocalPosition({3.5f, 0.1f, 0});
  const float a0 = roller->transform().localEulerAngles().z;
  RunFor(0.25);
  // A quarter second at 4 units a second: the roller's rim travels 1 unit, 1 / 0.5 radians.
  float turned = a0 - roller->transform().localEulerAngles().z;
  // Turning clockwise lowers the angle, which may pass zero: from 10 down to 255.4 gives -245.4,
  // and adding 360 gives the true 114.6 degrees.
  if (turned < 0) turned += 360;
  EXPECT_NEAR(turned, 1 / 0.5f * 57.29578f, 3) << "clockwise, as the top runs right";
  EXPECT_NEAR(cleat->transform().localPosition().x, -3.5f, 0.1f) << "from 3.5, one unit on, round past the end at 4";

  exp->CarPutBack();
  EXPECT_EQ(belt->GetState(), ConveyorBelt::State::Running);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
}

}  // namespace
