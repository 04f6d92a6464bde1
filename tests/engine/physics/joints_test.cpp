// Joints: sprung wheels, motors, hinge limits (including limits given the wrong
// way round), springs connected and disconnected at run time.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using test::PhysicsTest;

// The magnitude of gravity, without sign. It has to match the world's gravity, since the expected
// sags are computed from it.
constexpr float kG = 9.81f;

// A wheel hanging from a static chassis on a vertical suspension.
class HangingWheel : public PhysicsTest {
 protected:
  // Each test passes its own suspension, so this is called from the test body and not from SetUp.
  // The second value is the spring frequency and the third the axis angle in degrees, 90 being
  // vertical. The wheel starts inside the chassis box, so the expected rest positions hold only
  // while the two jointed bodies don't collide.
  void Build(JointSuspension2D suspension) {
    chassis = Object("Chassis", {0, 0});
    Body(chassis, RigidbodyType2D::Static);
    Box(chassis, {2, 0.2f});
    wheel = Object("Wheel", {0, 0});
    wheelBody = Body(wheel);
    Circle(wheel, 0.3f)->SetDensity(3);
    joint = chassis->AddComponent<WheelJoint2D>();
    joint->SetConnectedBody(wheelBody);
    joint->SetSuspension(suspension);
  }
  GameObject* chassis = nullptr;
  GameObject* wheel = nullptr;
  Rigidbody2D* wheelBody = nullptr;
  WheelJoint2D* joint = nullptr;
};

class SuspensionRest : public HangingWheel, public ::testing::WithParamInterface<float> {};

TEST_P(SuspensionRest, WheelSettlesWhereTheSpringCarriesItsWeight) {
  float frequency = GetParam();
  Build({0.7f, frequency, 90});
  Steps(300);
  float m = wheelBody->mass();
  float omega = 2 * kPi * frequency;
  float k = m * omega * omega;
  // The mass cancels out, leaving g / ω². At 1.5 Hz the sag is about 0.11 units, at 15 Hz only
  // about 0.0011, which is why the tolerance is a share of the sag and not a fixed length.
  float sag = m * kG / k;
  EXPECT_TRUE(joint->isConnected());
  // Translation is measured along the upward axis, so a wheel hanging below its anchor gives a
  // negative value.
  EXPECT_NEAR(-joint->jointTranslation(), sag, sag * 0.02f);
  EXPECT_NEAR(wheel->transform().position().y, -sag, sag * 0.02f);
  EXPECT_NEAR(wheel->transform().position().x, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, SuspensionRest, ::testing::Values(1.5f, 3.0f, 7.0f, 15.0f));

TEST_F(HangingWheel, SuspensionChangesAtRunTime) {
  Build({0.7f, 7, 90});
  Steps(200);
  float soft = -joint->jointTranslation();
  joint->SetSuspension({0.7f, 15, 90});  // magnet track: stiffer
  Steps(200);
  float stiff = -joint->jointTranslation();
  // Sag goes with 1 / frequency², so going from 7 to 15 Hz leaves 49 / 225, about 0.22 of it.
  EXPECT_NEAR(stiff / soft, (7.0f * 7.0f) / (15.0f * 15.0f), 0.02f);
  // A new angle rebuilds the joint along the new axis: sideways, gravity has no pull.
  joint->SetSuspension({0.7f, 15, 0});
  Steps(100);
  EXPECT_NEAR(joint->jointTranslation(), 0, 1e-3f);
  // The rebuilt joint starts from where the wheel hangs at that moment. Its axis is now
  // horizontal, so the height stays fixed at the old sag.
  EXPECT_NEAR(wheel->transform().position().y, -stiff, 0.002f);
}

TEST_F(HangingWheel, MotorTurnsTheWheelAtItsSpeed) {
  Build({0.7f, 7, 90});
  joint->SetUseMotor(true);
  joint->SetMotor({-360, 1000});
  Steps(50);
  EXPECT_NEAR(wheelBody->angularVelocity(), -360, 1.0f);
  EXPECT_NEAR(joint->jointSpeed(), -360, 1.0f);
  joint->SetUseMotor(false);
  // The wheel keeps spinning once the motor is off, so drag is added to show that nothing drives
  // it any more. Two seconds at drag 5 leave almost none of the 360 degrees per second.
  wheelBody->SetAngularDrag(5);
  Steps(100);
  EXPECT_GT(wheelBody->angularVelocity(), -50.0f);
}

TEST_F(HangingWheel, DestroyedWheelLeavesTheJointIdleUntilANewOneIsConnected) {
  Build({0.7f, 7, 90});
  Steps(5);
  ASSERT_TRUE(joint->isConnected());
  Destroy(wheel);
  // Destroy takes effect at the end of a frame, so the joint can't be checked right after the
  // call.
  Steps(5);
  EXPECT_FALSE(joint->isConnected());
  GameObject* spare = Object("Spare", {0, -0.2f});
  Rigidbody2D* spareBody = Body(spare);
  Circle(spare, 0.3f);
  joint->SetConnectedBody(spareBody);
  // Checked before any step: connecting a live body has to build the joint at once.
  EXPECT_TRUE(joint->isConnected());
  Steps(100);
  EXPECT_GT(spare->transform().position().y, -1.0f);  // held up by the suspension
}

// Game code often puts a wheel at its axle and connects it in the same frame; the
// joint must take the wheel where it was put, not where the last step left its body.
TEST_F(HangingWheel, WheelMovedByCodeThenConnectedHangsAtTheAxle) {
  chassis = Object("Chassis", {0, 0});
  Body(chassis, RigidbodyType2D::Static);
  Box(chassis, {2, 0.2f});
  wheel = Object("Wheel", {5, 5});
  wheelBody = Body(wheel);
  // Without weight the spring doesn't sag, so the wheel must end exactly at the axle.
  wheelBody->SetGravityScale(0);
  Circle(wheel, 0.3f);
  Steps(2);  // the wheel's body exists, far from the chassis
  joint = chassis->AddComponent<WheelJoint2D>();
  // Keeps the connected anchor set below, the wheel's own centre, instead of having one worked out
  // from the poses.
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetAnchor({0.5f, -1});
  joint->SetConnectedAnchor({0, 0});
  joint->SetSuspension({0.7f, 7, 90});
  // The order matters: no step runs between this move and the connection, so the body's last
  // simulated pose is still near {5, 5}.
  wheel->transform().SetPosition({0.5f, -1, 0});
  joint->SetConnectedBody(wheelBody);
  Steps(50);
  EXPECT_NEAR(wheel->transform().position().x, 0.5f, 1e-3f);
  EXPECT_NEAR(wheel->transform().position().y, -1, 1e-3f);
}

// A door leaf, 2 long, hinged to the world at its left end and pushed by a torque.
struct DoorCase {
  const char* name;
  // The two limits may come in either order: {120, 0} allows 0 to 120 degrees and {-120, 0} allows
  // -120 to 0. Equal limits lock the leaf.
  JointAngleLimits2D limits;
  float torque;
  float expectedAngle;
};

class DoorLeaf : public PhysicsTest, public ::testing::WithParamInterface<DoorCase> {
 protected:
  void Build() {
    leaf = Object("Leaf", {1, 0});
    leafBody = Body(leaf);
    leafBody->SetGravityScale(0);
    Box(leaf, {2, 0.2f});
    hinge = leaf->AddComponent<HingeJoint2D>();
    // The leaf's centre is at x = 1, so this anchor puts the pin at the world origin.
    hinge->SetAnchor({-1, 0});
    hinge->SetUseLimits(true);
  }
  // A torque lasts for one step only, so it is applied again before each one to keep up a steady
  // push.
  void Push(float torque, int steps) {
    for (int i = 0; i < steps; ++i) {
      leafBody->AddTorque(torque);
      Steps(1);
    }
  }
  GameObject* leaf = nullptr;
  Rigidbody2D* leafBody = nullptr;
  HingeJoint2D* hinge = nullptr;
};

TEST_P(DoorLeaf, SwingsWithinTheRangeBetweenTheLimits) {
  const DoorCase& c = GetParam();
  Build();
  hinge->SetLimits(c.limits);
  Push(c.torque, 100);
  EXPECT_NEAR(hinge->jointAngle(), c.expectedAngle, 2.0f);
  EXPECT_NEAR(leafBody->rotation(), c.expectedAngle, 2.0f);
  // The pin holds: the hinge end stays at the origin.
  Vec2 end = leafBody->GetRelativePoint({-1, 0});
  EXPECT_NEAR(end.x, 0, 0.01f);
  EXPECT_NEAR(end.y, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DoorLeaf,
    ::testing::Values(DoorCase{"LeftLeafOpens", {120, 0}, 5, 120}, DoorCase{"LeftLeafStopsShut", {120, 0}, -5, 0},
                      DoorCase{"RightLeafOpens", {-120, 0}, -5, -120}, DoorCase{"RightLeafStopsShut", {-120, 0}, 5, 0},
                      DoorCase{"LockedOpenPush", {0, 0}, 5, 0}, DoorCase{"LockedClosePush", {0, 0}, -5, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DoorLeaf, ClosingLimitsAtRunTimeBringsAnOpenLeafBack) {
  Build();
  hinge->SetLimits({120, 0});
  Push(5, 100);
  // Makes sure the leaf really stands open, or the closing check below would pass without any
  // movement. No push follows, so the limits alone must bring it back.
  ASSERT_GT(hinge->jointAngle(), 100.0f);
  hinge->SetLimits({0, 0});
  Steps(100);
  EXPECT_NEAR(hinge->jointAngle(), 0, 2.0f);
}

TEST_F(DoorLeaf, MotorDrivesTheLeaf) {
  Build();
  hinge->SetUseLimits(false);
  hinge->SetUseMotor(true);
  hinge->SetMotor({90, 1000});
  Steps(50);
  EXPECT_NEAR(hinge->jointSpeed(), 90, 1.0f);
  // 50 steps are one second, so 90 degrees per second should have turned the leaf by 90 degrees.
  EXPECT_NEAR(hinge->jointAngle(), 90, 3.0f);
}

// A bubble holding a car on a spring.
class BubbleSpring : public PhysicsTest {
 protected:
  void SetUp() override {
    bubble = Object("Bubble", {0, 5});
    // A kinematic bubble stays put under the car's weight, so heights can be measured from y = 5.
    Body(bubble, RigidbodyType2D::Kinematic);
    spring = bubble->AddComponent<SpringJoint2D>();
    spring->SetFrequency(2);
    spring->SetDampingRatio(0.7f);
    spring->SetConnectedBody(nullptr);
    // The spring starts idle and unconnected; each test decides when to enable and connect it, and
    // so at which length it is caught.
    spring->SetEnabled(false);
    car = Object("Car", {0, 3});
    carBody = Body(car);
    Box(car, {1, 1});
  }
  GameObject* bubble = nullptr;
  SpringJoint2D* spring = nullptr;
  GameObject* car = nullptr;
  Rigidbody2D* carBody = nullptr;
};

TEST_F(BubbleSpring, ConnectedCarHangsAtRestLengthPlusItsWeightOverK) {
  // The car falls slightly first, so the rest length must come from its current position and not
  // from where it was created.
  Steps(1);
  spring->SetEnabled(true);
  spring->SetConnectedBody(carBody);
  float carY = car->transform().position().y;
  EXPECT_TRUE(spring->isConnected());
  EXPECT_NEAR(spring->distance(), 5 - carY, 1e-4f);
  Steps(300);
  float omega = 2 * kPi * 2;
  // With ω about 12.57 the sag is 9.81 / 157.9, about 0.062 units.
  float sag = kG / (omega * omega);  // m g / k with k = m ω²
  EXPECT_NEAR(car->transform().position().y, 5 - spring->distance() - sag, 0.01f);
}

TEST_F(BubbleSpring, DisconnectingLetsTheCarFallAndReconnectingCatchesIt) {
  spring->SetEnabled(true);
  spring->SetConnectedBody(carBody);
  Steps(100);
  float held = car->transform().position().y;
  spring->SetEnabled(false);
  Steps(25);
  // Half a second of free fall covers about 1.2 units, so a drop of more than one shows that the
  // spring has let go.
  EXPECT_LT(car->transform().position().y, held - 1.0f);
  EXPECT_FALSE(spring->isConnected());
  // The connected body isn't set again: enabling alone must reconnect the same car, with the
  // length taken anew from where it has fallen to.
  spring->SetEnabled(true);
  EXPECT_TRUE(spring->autoConfigureDistance());
  Steps(1);
  EXPECT_TRUE(spring->isConnected());
  float caught = car->transform().position().y;
  Steps(200);
  EXPECT_GT(car->transform().position().y, caught - 3.0f);  // held again, not falling for 4 s
  EXPECT_LT(carBody->velocity().Length(), 0.5f);
}

TEST_F(BubbleSpring, ZeroFrequencyIsARigidRod) {
  spring->SetFrequency(0);
  spring->SetEnabled(true);
  spring->SetConnectedBody(carBody);
  Steps(100);
  // The rod keeps the starting distance 5 - 3 = 2. The 0.01 tolerance would not let the 0.062 sag
  // of a 2 Hz spring pass.
  EXPECT_NEAR(5 - car->transform().position().y, 2.0f, 0.01f);
}

}  // namespace
