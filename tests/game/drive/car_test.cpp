// Driving with fingers, the drive states and their refusals, the drive itself, the
// engine sound and the driver's reactions.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics2d.h"
#include "engine/tween/tween.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/camera_follow.h"
#include "tests/game/drive/drive_fixture.h"

using game::Car;

namespace {

// Puts a settled car in front of each test and then acts on it by finger, by direct state changes
// or by setting its velocity. A touch is judged by where it lies relative to the car and by how
// the car is rolling, and the result passes through SetDriveState, which may refuse it; the
// accepted state decides the speed fade, the wheel locks and the driver's animation. Control state
// and drive mode stand above this and can shut fingers out altogether. Roll therefore comes just
// before the touch that should see it, and frames run afterwards whenever a fade, a cooldown or
// the physics has to advance.
class CarTest : public test::DriveFixture {
 protected:
  CarTest() {
    Drive(game::CarData(0));
    Settle();
  }
  engine::Animator* Dino() const { return car->m_DinoAnim.Get(); }
  // Turns an angle from 0 to 360 into one from -180 to 180, so a slight tilt the other way, 359,
  // reads as -1 and compares well with 0.
  static float Degrees(float a) { return a > 180 ? a - 360 : a; }
};

TEST_F(CarTest, StartsAtRestOnItsWheelsUnderThePlayer) {
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->GetDriveState(), State::Inertia);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  EXPECT_EQ(car->GetDriveMode(), Car::DriveMode::Default);
  EXPECT_TRUE(car->m_TouchCollider);
  EXPECT_NEAR(CarPosition().x, 0, 0.2);
  EXPECT_NEAR(CarPosition().y, 1.4, 0.3) << "resting on its wheels on the ground";
  EXPECT_NEAR(Degrees(car->transform().eulerAngles().z), 0, 1);
  EXPECT_NEAR(Body()->centerOfMass().y, -0.3f, 1e-4) << "from the centre-of-mass marker";
  const auto* type = engine::Registry::Instance().Find("Car");
  EXPECT_EQ(type->FindField("m_DriveState")->write(*car), "Inertia") << "scripts read the state by name";
}

// Only the x of a touch beside the car decides the direction. Both fades start at 3 in the
// direction of travel, so the car reacts at once, and take 1.5 s to reach 15.
TEST_F(CarTest, ATouchRightDrivesForwardLeftDrivesBackAndExactlyAtTheCarNothing) {
  // Hold the camera still with the car's x at the screen's centre column.
  engine::Camera::main()->gameObject()->GetComponent<game::CameraFollow>()->SetEnabled(false);
  auto& camera = engine::Camera::main()->transform();
  camera.SetPosition({CarPosition().x, camera.position().y, camera.position().z});
  // Near the top edge, well above the car, so that these touches do not count as touches on it and
  // make it jump.
  const float top = static_cast<float>(engine::Screen::height()) - 5;
  Down({640, top});
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "a touch exactly at the car's x";
  EXPECT_FALSE(engine::Tweens::IsTweening(car->gameObject())) << "and no speed fade";
  Up({640, top});
  Down({300, top});
  EXPECT_EQ(car->GetDriveState(), State::Back);
  RunFor(0.75);
  // The fade runs from -3 to -15 in 1.5 s, so after 0.75 s it has covered 6 of 12 and stands at
  // -9.
  EXPECT_NEAR(car->m_CurrentSpeed, -9, 0.3) << "half way from -3 to the back speed";
  Up({300, top});
  EXPECT_EQ(car->GetDriveState(), State::Inertia);
  RunFor(1.1);
  EXPECT_NEAR(car->m_CurrentSpeed, 0, 1e-3) << "rolled out over 1 s";
  // The car may still be rolling back although its target speed is 0, and then a touch on the
  // right would brake instead of driving.
  Roll(0);
  Frames(2);
  // The car has moved since the camera was placed, so its column is brought back to the middle of
  // the screen.
  camera.SetPosition({CarPosition().x, camera.position().y, camera.position().z});
  Down({900, top});
  EXPECT_EQ(car->GetDriveState(), State::Forward);
  RunFor(1.5);
  EXPECT_NEAR(car->m_CurrentSpeed, 15, 1e-3) << "faded from 3 up to the forward speed";
  EXPECT_GT(Body()->velocity().x, 8);
}

TEST_F(CarTest, ATouchOnTheCarJumpsOnlyWithAWheelOnTheGround) {
  Down(ScreenOf(CarPosition()));
  EXPECT_EQ(car->GetDriveState(), State::Jump);
  Frames(2);
  EXPECT_GT(Body()->velocity().y, 3) << "pushed up along its own up axis";
  Up(ScreenOf(CarPosition()));
  RunFor(2);

  Down(Beside(300));
  ASSERT_EQ(car->GetDriveState(), State::Forward);
  RunFor(0.5);
  // Lifting and pressing again starts the forward fade afresh, so it is still under way when the
  // jump is tried below.
  Up(Beside(300), 0);  // rolling out: Inertia fades
  Down(Beside(300));
  // Lift the car into the air: its wheels lose the ground.
  car->transform().SetPosition(CarPosition() + engine::Vec3{0, 30, 0});
  Frames(3);
  ASSERT_FALSE(car->m_TouchCollider);
  const float speed = car->m_CurrentSpeed;
  ASSERT_LT(speed, 14) << "the forward fade is still running";
  // Finger 0 is still down, so the jump is tried with a second one.
  Down(ScreenOf(CarPosition()), 1);
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "no jump in the air";
  Frames(10);
  // A touch on the car stops the fade before the jump is checked for ground, so the target speed
  // stays where it was even though the state did not change.
  EXPECT_FLOAT_EQ(car->m_CurrentSpeed, speed) << "the fade was stopped all the same";
}

TEST_F(CarTest, PressingAgainstTheRollBrakesAndTheNextTouchDrives) {
  struct Case {
    State before;
    float roll;
    float touch;  // screen pixels beside the car
    State brakes;
    State drives;
  };
  // A touch against the roll brakes first, but only above a certain speed: at -5 the car brakes,
  // at -0.5 it drives off at once.
  for (Case c : {Case{State::Inertia, -5, 300, State::Brake, State::Forward},
                 Case{State::Inertia, 5, -300, State::Brake, State::Back},
                 Case{State::Back, -5, 300, State::Brake, State::Forward},
                 Case{State::Forward, 5, -300, State::Brake, State::Back},
                 Case{State::Inertia, -0.5f, 300, State::Forward, State::Forward}}) {
    SCOPED_TRACE(static_cast<int>(c.before) * 100 + static_cast<int>(c.roll));
    Roll(0);
    car->SetDriveState(c.before);
    ASSERT_EQ(car->GetDriveState(), c.before);
    // Set after the state, so that this is the speed the touch finds.
    Roll(c.roll);
    Down(Beside(c.touch), 0);
    EXPECT_EQ(car->GetDriveState(), c.brakes);
    if (c.brakes == State::Brake) {
      EXPECT_TRUE(WheelsLocked());
      EXPECT_FALSE(Dino()->GetBool("IsDriving"));
    }
    // Once braking, the next touch drives whichever way it points, even though the car still rolls
    // against it. Without this a fast car could not be turned round before it had stopped.
    Down(Beside(c.touch), 1);  // a second finger, the car still rolling
    EXPECT_EQ(car->GetDriveState(), c.drives);
    EXPECT_FALSE(WheelsLocked());
    EXPECT_TRUE(Dino()->GetBool("IsDriving"));
    Up(Beside(c.touch), 1);
    Up(Beside(c.touch), 0);
    Roll(0);
    // Gives the roll-out fade its full second, so the next case starts from rest.
    RunFor(1);
  }
}

TEST_F(CarTest, LiftingOneOfTwoFingersRollsOut) {
  Down(Beside(300), 0);
  Down(Beside(350), 1);
  ASSERT_EQ(car->GetDriveState(), State::Forward);
  // Any lifted finger ends the drive; the one still on the screen does not keep it going.
  Up(Beside(350), 1);
  EXPECT_EQ(car->GetDriveState(), State::Inertia);
  EXPECT_EQ(engine::Gestures::fingerCount(), 1);
}

TEST_F(CarTest, PreArrivedGivesWayOnlyToArrivedAndArrivedToNothing) {
  car->SetDriveState(State::PreArrived);
  ASSERT_EQ(car->GetDriveState(), State::PreArrived);
  EXPECT_FALSE(WheelsLocked());
  // PreArrived drives the car over the last stretch to the finish, so no other state may interrupt
  // it, whether set directly or by a finger.
  for (State v : {State::Forward, State::Back, State::Brake, State::Jump, State::Inertia}) {
    car->SetDriveState(v);
    EXPECT_EQ(car->GetDriveState(), State::PreArrived) << static_cast<int>(v);
  }
  Down(Beside(-300));
  Up(Beside(-300));
  EXPECT_EQ(car->GetDriveState(), State::PreArrived) << "fingers no longer count";
  RunFor(1.5);
  EXPECT_NEAR(car->m_CurrentSpeed, 15, 1e-3) << "it drives on by itself";

  car->SetDriveState(State::Arrived);
  EXPECT_EQ(car->GetDriveState(), State::Arrived);
  EXPECT_TRUE(WheelsLocked());
  // Here PreArrived is refused too: nothing leads out of Arrived, and the wheels stay locked.
  for (State v : {State::Forward, State::Back, State::Brake, State::Jump, State::Inertia, State::PreArrived}) {
    car->SetDriveState(v);
    EXPECT_EQ(car->GetDriveState(), State::Arrived) << static_cast<int>(v);
  }
  EXPECT_TRUE(game::Mgr::Audio()->IsPlaying("engine_stop"));
  RunFor(1.1);
  EXPECT_EQ(Dino()->currentState(), "Laugh") << "the driver laughs a second later";
}

TEST_F(CarTest, UnderLostControlTheWheelsStayLockedUntilTheNextTouch) {
  car->SetDriveState(State::Brake);
  car->SetControlState(Car::ControlState::LostControl);
  // Both the press and the release are ignored, so neither Forward nor Inertia can unlock the
  // wheels.
  Down(Beside(300));
  Up(Beside(300));
  EXPECT_EQ(car->GetDriveState(), State::Brake);
  RunFor(1);
  EXPECT_TRUE(WheelsLocked());
  car->SetControlState(Car::ControlState::PlayerControl);
  Frames(5);
  // Regaining control changes no drive state by itself; a new touch has to release the brake.
  EXPECT_EQ(car->GetDriveState(), State::Brake) << "control back, still braking";
  EXPECT_TRUE(WheelsLocked());
  Down(Beside(300));
  EXPECT_EQ(car->GetDriveState(), State::Forward);
  EXPECT_FALSE(WheelsLocked());
}

TEST_F(CarTest, UnderSystemControlTheCarDoesNotDrive) {
  car->SetDriveState(State::Forward);
  RunFor(1.5);
  car->SetControlState(Car::ControlState::SystemControl);
  // Stopped by hand while the target speed is still 15, so a car that was still driven would spin
  // its wheels up again within three frames.
  Roll(0);
  Frames(3);
  EXPECT_LT(std::fabs(LeftWheel()->velocity().x), 1) << "the wheels are not driven";
}

TEST_F(CarTest, AFasterCarIsNotSlowedButASlowerOneIsDriven) {
  car->SetDriveState(State::Forward);
  RunFor(1.5);
  ASSERT_NEAR(car->m_CurrentSpeed, 15, 1e-3);
  // 25 is above the target of 15. The drive only adds speed towards the target, so a car made fast
  // by a slope or a boost keeps what it has.
  Roll(25);
  Frames(3);
  EXPECT_GT(LeftWheel()->velocity().x, 20) << "already faster than the target";
  Roll(2);
  Frames(3);
  EXPECT_GT(LeftWheel()->velocity().x, 5) << "driven towards the target speed";
  EXPECT_GT(Body()->velocity().x, 3);
}

TEST_F(CarTest, EngineVolumeFollowsTheSpeedAndFallsSilentAtTheFinish) {
  engine::AudioSource* loop = car->m_EngineLoop.Get();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->loop);
  EXPECT_FLOAT_EQ(loop->volume, 0.3f) << "at rest";
  car->SetControlState(Car::ControlState::SystemControl);
  struct Case {
    float speed, volume;
  };
  // From speed 1 the volume is 0.3 plus 0.07 per unit: 5 gives 0.65 and 10 gives 1. Below 1 it
  // stays at 0.3, and at 14 the sum of 1.28 is capped at 1.
  for (Case c : {Case{0, 0.3f}, Case{0.99f, 0.3f}, Case{1, 0.37f}, Case{5, 0.65f}, Case{10, 1}, Case{14, 1}}) {
    // The velocity points straight up, so the volume must follow the length of the velocity and
    // not its x part.
    Body()->SetVelocity({0, c.speed});
    // Called directly without a frame between, so physics cannot change the speed just set.
    car->AudioListener();
    EXPECT_NEAR(loop->volume, c.volume, 1e-4) << c.speed;
  }
  car->SetControlState(Car::ControlState::PlayerControl);
  car->SetDriveState(State::Arrived);
  Body()->SetVelocity({10, 0});
  car->AudioListener();
  EXPECT_FLOAT_EQ(loop->volume, 0);
}

TEST_F(CarTest, TwoSurprisesWithinFiveSecondsPlayOnce) {
  car->Surprise();
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Surprise");
  RunFor(1);
  ASSERT_EQ(Dino()->currentState(), "Default");
  car->Surprise();
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Default");
  // Together with the second before it this is just over 5 s since the first surprise. It also
  // shows that the refused call did not start the wait again.
  RunFor(4.1);
  car->Surprise();
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Surprise");
}

TEST_F(CarTest, AFastCarLetsTheDriversWindPlayOnInsteadOfRestartingIt) {
  for (int i = 0; i < 18; ++i) {
    // Set anew on each frame so that the car stays fast enough to ask for the wind animation
    // throughout.
    Roll(25);
    Frames(1);
  }
  ASSERT_EQ(Dino()->currentState(), "Wind");
  // Eighteen frames are 0.3 s, about 0.6 of the clip. An animation restarted on each frame would
  // stay close to 0.
  EXPECT_GT(Dino()->normalizedTime(), 0.3f) << "0.3 s into a 0.5 s clip";
}

TEST_F(CarTest, AHappyDuringWindPlaysNothingAndStillBlocksTheLaugh) {
  car->Wind();
  Frames(1);
  ASSERT_EQ(Dino()->currentState(), "Wind");
  // The wind keeps the animator, but the call still starts the cooldown that Happy and Laugh
  // share, so the laugh a second later is refused.
  car->Happy();
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Wind");
  RunFor(1);
  ASSERT_EQ(Dino()->currentState(), "Default");
  car->Laugh();
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Default") << "the happy cooldown holds";
  RunFor(4.1);
  car->Laugh();
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Laugh");
  RunFor(1);
  car->Happy();
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Default") << "laugh and happy share one cooldown";
}

TEST_F(CarTest, AgravicFromStandstillFadesForwardAndKeepsItsDirection) {
  Roll(0);
  car->SetDriveMode(Car::DriveMode::Agravic);
  // A car at rest has no direction of its own, so it gets the last one kept, which is to the right
  // at the start.
  EXPECT_EQ(car->m_AgravicDirection, (engine::Vec2{1, 0}));
  EXPECT_FLOAT_EQ(Body()->gravityScale(), 0);
  EXPECT_FLOAT_EQ(LeftWheel()->gravityScale(), 0);
  EXPECT_TRUE(Dino()->GetBool("IsDriving"));
  RunFor(0.5);
  EXPECT_GT(car->m_CurrentSpeed, 5) << "towards +15";
  car->SetDriveState(State::Back);
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "no drive-state writes in this mode";

  car->SetDriveMode(Car::DriveMode::Default);
  EXPECT_FLOAT_EQ(Body()->gravityScale(), 1);
  // A rolling car sets the direction by the sign of its speed: -4 gives (-1, 0), which the next
  // standstill then keeps.
  Roll(-4);
  car->SetDriveMode(Car::DriveMode::Agravic);
  EXPECT_EQ(car->m_AgravicDirection, (engine::Vec2{-1, 0}));
  car->SetDriveMode(Car::DriveMode::Default);
  Roll(0);
  car->SetDriveMode(Car::DriveMode::Agravic);
  EXPECT_EQ(car->m_AgravicDirection, (engine::Vec2{-1, 0})) << "standstill keeps the last direction";
}

TEST_F(CarTest, AutoFingerPicksUpTheFingersOnTheScreen) {
  car->SetDriveMode(Car::DriveMode::Agravic);
  Down({1000, 300});
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "fingers do not count on a magnet track";
  car->SetDriveMode(Car::DriveMode::Default);
  // Touches made on a magnet track went unnoticed, so this reads the fingers now on the screen and
  // sets the state to match.
  car->AutoFinger();
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "a finger on the right half of the screen";
  car->SetDriveMode(Car::DriveMode::Agravic);
  Up({1000, 300});
  // The release is missed as well, so the state is out of date until AutoFinger runs again.
  EXPECT_EQ(car->GetDriveState(), State::Forward);
  car->SetDriveMode(Car::DriveMode::Default);
  car->AutoFinger();
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "no finger left";
  Down({200, 300});
  // Undoes what the touch itself did, so the Back below can come only from AutoFinger.
  car->SetDriveState(State::Inertia);
  car->AutoFinger();
  EXPECT_EQ(car->GetDriveState(), State::Back) << "a finger on the left half";
}

TEST_F(CarTest, StuckOnItsRoofItGoesBackToTheStartUprightWithItsVelocity) {
  // Held by no one, so nothing rights it: lying on the roof some way along.
  car->SetControlState(Car::ControlState::SystemControl);
  car->transform().SetPosition({12, 2.5f, 0});
  car->transform().SetRotation(engine::Quat::Euler(0, 0, 180));
  Body()->WakeUp();
  RunFor(2.5);
  ASSERT_GT(car->TerrainDetectionTime, 1.5) << "the roof detector lies on the terrain";
  EXPECT_NEAR(CarPosition().x, 12, 1);
  // Waits until 0.05 s before the 3 s at which the car is put back. With the timer at 2.2, for
  // example, that is another 0.75 s.
  RunFor(3.0 - car->TerrainDetectionTime - 0.05);
  // Given at the last moment, because friction on the roof would use it up long before the car is
  // moved. The timer falling to 0 marks the move.
  Roll(6);
  while (car->TerrainDetectionTime > 0) Frames(1);
  EXPECT_NEAR(CarPosition().x, 0, 0.5) << "at the start point";
  EXPECT_NEAR(CarPosition().y, 1.6, 0.5);
  EXPECT_NEAR(Degrees(car->transform().eulerAngles().z), 0, 1);
  EXPECT_GT(Body()->velocity().x, 5) << "its velocity kept";
  // The wheels are separate bodies, so moving only the car's body would leave them behind and
  // stretch the joints.
  for (auto& wheel : car->m_Wheels) EXPECT_LT((wheel->position() - Body()->position()).Length(), 2.5) << "wheels came along";
}

TEST_F(CarTest, BoostsPushAlongTheCarAndShowTheFlame) {
  // The boosts carry the car a long way, and reaching the finish would end the drive in the middle
  // of the test.
  engine::Engine::Current().Destroy(engine::GameObject::Find("Finish"));
  const float vx = Body()->velocity().x;
  car->AccImpulse(1);
  // 60000 divided by 2000 adds 30 to the speed; 20 leaves room for what is lost to the wheels.
  EXPECT_GT(Body()->velocity().x, vx + 20) << "an impulse of 60000 on a body of 2000";
  Frames(2);
  ASSERT_TRUE(car->flame_->activeSelf());
  EXPECT_TRUE(car->flameRun_);
  RunFor(1);
  car->AccImpulse(1);  // restarts the flame sequence
  // Now 2.1 s after the second boost and 3.1 s after the first. A sequence lasts less than 2.5 s,
  // so one that had not been restarted would already have hidden the flame.
  RunFor(2.1);
  EXPECT_TRUE(car->flame_->activeSelf()) << "the second run still shows it";
  RunFor(0.4);
  EXPECT_FALSE(car->flame_->activeSelf());
  EXPECT_FALSE(car->flameRun_);
}

TEST_F(CarTest, ABoosterPushesAlongTheCarWithTheEngineRevving) {
  car->SetControlState(Car::ControlState::SystemControl);  // nothing else drives it
  Roll(0);
  for (int i = 0; i < 10; ++i) {
    // A steady push has to be given again before each frame, unlike the single impulse of a boost.
    car->AccForce(0.5f);
    Frames(1);
  }
  EXPECT_GT(Body()->velocity().x, 1);
  EXPECT_TRUE(game::Mgr::Audio()->IsPlaying("engine_rev"));
}

TEST_F(CarTest, ALeftAloneDriverFallsAsleepOrWonders) {
  engine->Destroy(engine::GameObject::Find("Finish"));
  car->SetDriveState(State::PreArrived);  // driving on by itself, no finger on the screen
  std::vector<std::pair<double, std::string>> idle;
  RunFor(0.5);
  ASSERT_EQ(Dino()->currentState(), "Drive");
  const double start = car->m_StopTime;
  // The driver waits 8 s and then up to 7 s more, so 16 s is enough to see one of the two moods.
  while (engine->time.time < start + 16) {
    Frames(1);
    const std::string state = Dino()->currentState();
    // Entered only when the mood changes, so the first entry holds the moment it began.
    if ((state == "Sleep" || state == "Doubt") && (idle.empty() || idle.back().second != state))
      idle.push_back({engine->time.time - start, state});
  }
  ASSERT_FALSE(idle.empty());
  EXPECT_GT(idle.front().first, 8) << "only after 8 s without a finger";
  EXPECT_LT(idle.front().first, 8 + 7 + 0.1);
}

TEST_F(CarTest, IgnoreColliderSwitchesEveryColliderOfTheCar) {
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  auto* collider = ball->AddComponent<engine::CircleCollider2D>();
  // The body and both wheels have colliders of their own, and leaving one out would let the ball
  // still catch on it.
  auto* body = car->bodyCollider_->GetComponent<engine::Collider2D>();
  auto* wheel = car->leftWheel_->GetComponent<engine::Collider2D>();
  car->IgnoreCollider(collider, true);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(collider, body));
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(collider, wheel));
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(collider, car->rightWheel_->GetComponent<engine::Collider2D>()));
  car->IgnoreCollider(collider, false);
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(collider, wheel));
  car->IgnoreCollider(nullptr, true);  // nothing to do
}

TEST_F(CarTest, HangingFromABubbleAndLetGo) {
  engine::GameObject* bubble = engine::GameObject::Create("Bubble");
  bubble->transform().SetPosition(CarPosition() + engine::Vec3{0, 3, 0});
  // Kinematic, so the bubble is not pulled down by the weight of the car hanging from it.
  bubble->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* spring = bubble->AddComponent<engine::SpringJoint2D>();
  // Following takes the car from the player, ties the bubble's spring to its body and makes it a
  // child of the bubble. StopFollow has to undo the three together, or the car would stay tied to
  // a bubble it has left.
  car->Follow(bubble);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::SystemControl);
  EXPECT_EQ(spring->connectedBody(), Body());
  EXPECT_EQ(car->transform().parent(), &bubble->transform());
  Frames(1);
  EXPECT_EQ(Dino()->currentState(), "Surprise");
  car->StopFollow(bubble);
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  // The car is let go with its wheels locked, so it does not roll off until the player touches the
  // screen.
  EXPECT_EQ(car->GetDriveState(), State::Brake);
  EXPECT_EQ(spring->connectedBody(), nullptr);
  EXPECT_EQ(car->transform().parent(), nullptr);
}

}  // namespace
