// Bodies: gravity, forces, constraints, types, mass, and how transforms and
// bodies follow each other.
#include <cmath>
#include <cstring>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using test::PhysicsTest;

// The scale given to the body and the vertical velocity due after 50 steps of 0.02 s. Scale 1
// gives -9.81 × 1 s = -9.81; scale -1 makes the ball rise.
struct GravityCase {
  float scale;
  float expectedVy;  // after 1 s
};

class GravityScale : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityScale, VelocityAfterOneSecondFollowsTheScale) {
  GameObject* o = Object("Ball", {0, 10});
  Rigidbody2D* rb = Body(o);
  Circle(o, 0.5f);
  rb->SetGravityScale(GetParam().scale);
  Steps(50);
  EXPECT_NEAR(rb->velocity().y, GetParam().expectedVy, 1e-3f);
  // The transform follows the body.
  float moved = o->transform().position().y - 10;
  // Only a zero scale can demand an exact standstill. Otherwise the product is positive just when
  // displacement and velocity share a sign, so one check covers falling and rising.
  if (GetParam().scale == 0) EXPECT_EQ(moved, 0.0f);
  else EXPECT_GT(moved * GetParam().expectedVy, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScale,
                         ::testing::Values(GravityCase{0, 0}, GravityCase{1, -9.81f}, GravityCase{-1, 9.81f}));

// expectedDv is the change in velocity, not the velocity itself. With mass 4 a force of 100 for
// one 0.02 s step gives 100 × 0.02 / 4 = 0.5, while an impulse of 100 gives 100 / 4 = 25. A
// relative force is first turned by bodyAngle, so at 90 degrees {8, 0} becomes {0, 2}.
struct ForceCase {
  const char* name;
  ForceMode2D mode;
  bool relative;
  float bodyAngle;
  Vec2 force;
  Vec2 expectedDv;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByForceTimesStepOrByImpulse) {
  const ForceCase& c = GetParam();
  GameObject* o = Object("Crate", {0, 0});
  // The angle is set before the body is added, so the relative cases start from a body that is
  // already turned.
  o->transform().SetEulerAngles({0, 0, c.bodyAngle});
  Rigidbody2D* rb = Body(o);
  Box(o, {1, 1});
  // Without gravity the push is the only thing expected to change the velocity. Otherwise each
  // step would add about -0.196 to dv.y and break the 1e-4 tolerance.
  rb->SetGravityScale(0);
  rb->SetMass(4);
  rb->SetAngularDrag(0);
  PhysicsWorld& world = PhysicsWorld::Get();
  world.Step(kStep);
  Vec2 before = rb->velocity();
  if (c.relative)
    rb->AddRelativeForce(c.force, c.mode);
  else
    rb->AddForce(c.force, c.mode);
  // The velocity is read only after this step, because a force in Force mode is spread over the
  // step's duration. Impulses are measured the same way, so both modes share one check.
  world.Step(kStep);
  Vec2 dv = rb->velocity() - before;
  EXPECT_NEAR(dv.x, c.expectedDv.x, 1e-4f);
  EXPECT_NEAR(dv.y, c.expectedDv.y, 1e-4f);
  // A force acts for one step only.
  Vec2 after = rb->velocity();
  // Nothing is applied before this step. A force carried over from the last one would add its 0.5
  // again and show here.
  world.Step(kStep);
  EXPECT_NEAR(rb->velocity().x, after.x, 1e-6f);
  EXPECT_NEAR(rb->velocity().y, after.y, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode2D::Force, false, 0, {100, 0}, {100 * 0.02f / 4, 0}},
                      ForceCase{"Impulse", ForceMode2D::Impulse, false, 0, {100, 0}, {100.0f / 4, 0}},
                      ForceCase{"RelativeForce", ForceMode2D::Force, true, 90, {100, 0}, {0, 100 * 0.02f / 4}},
                      ForceCase{"RelativeImpulse", ForceMode2D::Impulse, true, 90, {8, 0}, {0, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ForceOffTheCentreOfMassTurnsTheBody) {
  GameObject* o = Object("Plank", {0, 0});
  Rigidbody2D* rb = Body(o);
  Box(o, {4, 0.5f});
  rb->SetGravityScale(0);
  // The force {0, 10} acts at the point {2, 0}, two units right of the centre, so it turns the
  // plank counterclockwise with a moment of 2 × 10 = 20. Both checks read the angular velocity
  // without a step, so impulses must act at once. The torque of -1000 then far outweighs the 20
  // and reverses the spin.
  rb->AddForceAtPosition({0, 10}, {2, 0}, ForceMode2D::Impulse);
  EXPECT_GT(rb->angularVelocity(), 0.0f);
  rb->AddTorque(-1000, ForceMode2D::Impulse);
  EXPECT_LT(rb->angularVelocity(), 0.0f);
}

class FrozenWheel : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FrozenWheel, SlidesWhenFrozenAndRollsOtherwise) {
  bool frozen = GetParam();
  Ground();
  // The centre sits one radius above the ground's surface at 0, so the wheel starts in contact and
  // friction acts from the start, with no drop or landing first.
  GameObject* o = Object("Wheel", {0, 0.5f});
  Rigidbody2D* rb = Body(o);
  Circle(o, 0.5f)->SetFriction(0.3f);
  rb->SetFreezeRotation(frozen);
  rb->SetVelocity({4, 0});
  Steps(40);  // a sliding wheel of μ 0.3 rolls after about 0.45 s
  if (frozen) {
    EXPECT_EQ(rb->angularVelocity(), 0.0f);
    EXPECT_EQ(rb->rotation(), 0.0f);
    // After 40 steps (0.8 s) the formula gives 4 - 0.3 × 9.81 × 0.8, about 1.65. The two bounds
    // leave room around that, yet rule out both a frictionless slide and a full stop.
    EXPECT_LT(rb->velocity().x, 3.0f);  // friction slows a slide: 4 - 0.3 g t
    EXPECT_GT(rb->velocity().x, 0.5f);
  } else {
    // Rolling: the contact point is at rest, so ω = -v / r.
    EXPECT_NEAR(rb->angularVelocity() * kDegToRad, -rb->velocity().x / 0.5f, 0.1f);
    // Rolling to the right is clockwise, which counts as negative rotation.
    EXPECT_LT(rb->rotation(), -10.0f);
  }
  // Unfreezing lets the frozen wheel start to turn.
  rb->SetFreezeRotation(false);
  // Serves both parameters: the frozen wheel is still sliding, so friction now spins it up, and
  // the other one is already rolling well past -10 degrees per second.
  Steps(10);
  EXPECT_LT(rb->angularVelocity(), -10.0f);
}

INSTANTIATE_TEST_SUITE_P(Constraint, FrozenWheel, ::testing::Bool());

TEST_F(PhysicsTest, BodyTypeSwitchesAtRunTime) {
  GameObject* o = Object("Rock", {0, 5});
  Rigidbody2D* rb = Body(o);
  Box(o, {1, 1});
  Steps(10);
  float vy = rb->velocity().y;
  // An assertion, because the kinematic check below would prove little if the rock had not picked
  // up speed. Ten steps of gravity give about -9.81 × 0.2 = -1.96.
  ASSERT_LT(vy, -1.0f);
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  Steps(10);
  EXPECT_FLOAT_EQ(rb->velocity().y, vy);  // kinematic: no gravity, keeps its velocity
  // A kinematic body would go on drifting at vy, so its velocity has to be cleared before the
  // exact standstill check.
  rb->SetVelocity({});
  float y = o->transform().position().y;
  Steps(5);
  EXPECT_EQ(o->transform().position().y, y);
  rb->SetBodyType(RigidbodyType2D::Static);
  EXPECT_EQ(rb->velocity().y, 0.0f);
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  Steps(10);
  // The rock starts again from rest, and 0.2 s of free fall covers about 0.2 units, twice the
  // margin asked for.
  EXPECT_LT(o->transform().position().y, y - 0.1f);
}

TEST_F(PhysicsTest, MassIsAutomaticUntilSetAndInertiaScalesWithIt) {
  GameObject* o = Object("Crate", {0, 0});
  Rigidbody2D* rb = Body(o);
  Box(o, {2, 1})->SetDensity(2);
  // No step runs in this test. Flush comes between adding a collider and reading the mass, so the
  // body takes the new shape into account without being moved.
  PhysicsWorld::Get().Flush();
  EXPECT_TRUE(rb->useAutoMass());
  // Automatic mass is area times density: 2 × 1 × 2 = 4.
  EXPECT_NEAR(rb->mass(), 4.0f, 1e-4f);
  float inertia = rb->inertia();
  rb->SetMass(40);
  EXPECT_FALSE(rb->useAutoMass());
  EXPECT_NEAR(rb->mass(), 40.0f, 1e-3f);
  // The shape is unchanged, so inertia grows in the same ratio as the mass, 40 / 4 = 10.
  EXPECT_NEAR(rb->inertia(), inertia * 10, 1e-2f);
  // A collider added later keeps the set mass.
  GameObject* child = Object("Lid", {0, 1}, o);
  // The lid has no Rigidbody2D of its own, so its collider belongs to the crate's body and would
  // add 2 to an automatic mass.
  Box(child, {2, 1});
  PhysicsWorld::Get().Flush();
  EXPECT_NEAR(rb->mass(), 40.0f, 1e-3f);
  rb->SetUseAutoMass(true);
  EXPECT_NEAR(rb->mass(), 6.0f, 1e-3f);  // 2 × 1 at density 2, 2 × 1 at density 1
}

TEST_F(PhysicsTest, CentreOfMassIsSettableAndSurvivesColliderChanges) {
  GameObject* o = Object("Car", {3, 0});
  Rigidbody2D* rb = Body(o);
  Box(o, {4, 1});
  rb->SetCenterOfMass({0.5f, -0.25f});
  PhysicsWorld::Get().Flush();
  EXPECT_EQ(rb->centerOfMass(), (Vec2{0.5f, -0.25f}));
  // The centre of mass is given in the body's own space. The unrotated car stands at x = 3, so in
  // the world it lies at 3 + 0.5.
  EXPECT_NEAR(rb->worldCenterOfMass().x, 3.5f, 1e-5f);
  Box(Object("Roof", {3, 1}, o), {2, 1});
  PhysicsWorld::Get().Flush();
  EXPECT_EQ(rb->centerOfMass(), (Vec2{0.5f, -0.25f}));
  rb->ResetCenterOfMass();
  // Resetting returns to the area-weighted mean of both boxes: (4 × 0 + 2 × 1) / 6 = 1/3.
  EXPECT_NEAR(rb->centerOfMass().y, 1.0f / 3.0f, 1e-4f);  // 4 units at 0, 2 units at 1
}

TEST_F(PhysicsTest, UnsimulatedBodyNeitherMovesNorCollides) {
  BoxCollider2D* ground = Ground();
  auto* log = ground->gameObject()->AddComponent<test::ContactLog>();
  // At 0.4 the unit box already reaches 0.1 into the ground. A simulated body would therefore
  // report a contact without moving, which makes the zero count below meaningful. Once simulated
  // it is pushed out to its resting height of 0.5.
  GameObject* o = Object("Model", {0, 0.4f});
  Rigidbody2D* rb = Body(o);
  Box(o, {1, 1});
  rb->SetSimulated(false);
  Steps(20);
  EXPECT_EQ(o->transform().position().y, 0.4f);
  EXPECT_EQ(log->collisionEnter, 0);
  rb->SetSimulated(true);
  Steps(20);
  EXPECT_EQ(log->collisionEnter, 1);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  GameObject* o = Object("Car", {0, 0});
  Rigidbody2D* rb = Body(o);
  Box(o, {1, 1});
  rb->SetGravityScale(0);
  rb->SetVelocity({1, 0});
  Steps(5);
  o->transform().SetPosition({-20, 3, 7});
  o->transform().SetEulerAngles({0, 0, 30});
  // A single step applies the new pose and then moves the body by 1 × 0.02, hence the extra 0.02
  // in x. The velocity stays along world x although the body was turned by 30 degrees.
  Steps(1);
  EXPECT_NEAR(rb->position().x, -20 + 0.02f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 3, 1e-4f);
  EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
  EXPECT_EQ(rb->velocity().x, 1.0f);
  EXPECT_EQ(o->transform().position().z, 7.0f);  // depth is the game's, not physics'
}

// With reparentLater the car settles as a root object and only then becomes the lift's child, so
// its body already exists when the parent changes.
struct CarrierCase {
  const char* name;
  RigidbodyType2D carrierType;
  bool reparentLater;
};

class Carrier : public PhysicsTest, public ::testing::WithParamInterface<CarrierCase> {};

// A lift or boat moved by its tween carries the car that was made its child.
TEST_P(Carrier, ChildBodyMovesWithATransformMovedParent) {
  GameObject* lift = Object("Lift", {0, 0});
  Body(lift, GetParam().carrierType);
  Box(lift, {6, 0.5f});
  // The lift's top is at 0.25 and half the car is 0.5, so at 0.75 the car starts just touching the
  // platform.
  GameObject* car = Object("Car", {0, 0.75f}, GetParam().reparentLater ? nullptr : lift);
  Body(car);
  Box(car, {1, 1});
  Steps(20);  // settle on the platform
  if (GetParam().reparentLater) car->transform().SetParent(&lift->transform());
  float carX = car->transform().position().x;
  float carY = car->transform().position().y;
  // The transform is moved before each step, as a tween would do it: 50 × 0.05 = 2.5 across and 50
  // × 0.04 = 2.0 up. The 0.03 tolerance is smaller than a single move on either axis, so losing or
  // doubling even one of them fails.
  for (int i = 0; i < 50; ++i) {
    lift->transform().SetPosition(lift->transform().position() + Vec3(0.05f, 0.04f, 0));
    Steps(1);
  }
  EXPECT_NEAR(car->transform().position().x - carX, 2.5f, 0.03f);
  EXPECT_NEAR(car->transform().position().y - carY, 2.0f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Carriers, Carrier,
                         ::testing::Values(CarrierCase{"KinematicChild", RigidbodyType2D::Kinematic, false},
                                           CarrierCase{"KinematicReparented", RigidbodyType2D::Kinematic, true},
                                           CarrierCase{"StaticReparented", RigidbodyType2D::Static, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A picture on a simulated body (no body of its own) is where the body took it, turn included.
TEST_F(PhysicsTest, ChildWithoutABodyFollowsItsSimulatedParent) {
  GameObject* car = Object("Car", {0, 0});
  Rigidbody2D* rb = Body(car);
  Box(car, {1, 1});
  rb->SetGravityScale(0);
  GameObject* light = Object("Roof Light", {1, 0}, car);
  EXPECT_NEAR(light->transform().position().x, 1.0f, 1e-5f);  // read, and kept, before the body moves
  rb->SetVelocity({0, 2});
  rb->SetAngularVelocity(90);
  Steps(50);
  // The turn is read back from the body instead of being taken as 90 degrees. The light sits one
  // unit along the car's x axis, so its offset is (cos, sin) of that angle.
  const float turn = rb->rotation() * kDegToRad;
  EXPECT_NEAR(rb->position().y, 2.0f, 1e-3f);
  EXPECT_NEAR(light->transform().position().x, rb->position().x + std::cos(turn), 1e-4f);
  EXPECT_NEAR(light->transform().position().y, rb->position().y + std::sin(turn), 1e-4f);
  // Wrapping the difference makes angles a full turn apart count as equal.
  EXPECT_NEAR(WrapAngle(light->transform().eulerAngles().z - rb->rotation()), 0, 1e-3f);
}

// Motion the simulation gives a parent is not added to its child body a second time.
TEST_F(PhysicsTest, ChildBodyIsNotDraggedByItsSimulatedParent) {
  GameObject* parent = Object("Boat", {0, 0});
  Rigidbody2D* prb = Body(parent);
  Box(parent, {1, 1});
  prb->SetGravityScale(0);
  prb->SetVelocity({2, 0});
  // Five units above the boat the buoy can't be touched by it, so any sideways motion could only
  // come from the hierarchy.
  GameObject* child = Object("Buoy", {0, 5}, parent);
  Rigidbody2D* crb = Body(child);
  Box(child, {1, 1});
  crb->SetGravityScale(0);
  Steps(50);
  EXPECT_NEAR(parent->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(child->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(crb->position().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicMovePositionReachesTheTargetInOneStep) {
  Ground();
  GameObject* o = Object("Platform", {0, 2});
  Rigidbody2D* rb = Body(o, RigidbodyType2D::Kinematic);
  Box(o, {2, 0.2f});
  rb->MovePosition({1, 2});
  rb->MoveRotation(45);
  Steps(1);
  EXPECT_NEAR(rb->position().x, 1, 1e-4f);
  EXPECT_NEAR(rb->rotation(), 45, 1e-2f);
  EXPECT_NEAR(o->transform().position().x, 1, 1e-4f);
  EXPECT_EQ(rb->velocity().x, 0.0f);  // the move lasts one step
  // A second step shows that no speed is left over; if the move's velocity persisted, the platform
  // would travel another unit, to x = 2.
  Steps(1);
  EXPECT_NEAR(rb->position().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, ObjectScaleScalesTheShape) {
  Ground();
  GameObject* o = Object("Crate", {0, 3});
  o->transform().SetLocalScale({2, 3, 1});
  Body(o);
  Box(o, {1, 1});
  GameObject* ball = Object("Ball", {5, 3});
  ball->transform().SetLocalScale({0.5f, 2, 1});
  Body(ball);
  Circle(ball, 0.5f);  // radius scales by the larger of x and y
  // Two seconds are enough to land. The crate then rests at half its scaled height, 1 × 3 / 2 =
  // 1.5, and the ball at its scaled radius, 0.5 × 2 = 1.
  Steps(100);
  EXPECT_NEAR(o->transform().position().y, 1.5f, 0.02f);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
}

// Builds the same busy scene and returns a hash of every body's pose after 500 steps.
uint64_t RunScene() {
  // Each call has its own engine, so the second run doesn't inherit objects or solver state from
  // the first.
  Engine engine;
  GameObject* terrain = GameObject::Create("Terrain");
  auto* edge = terrain->AddComponent<EdgeCollider2D>();
  std::vector<Vec2> pts;
  for (int i = 0; i <= 200; ++i) pts.push_back({-50.0f + i * 0.5f, std::sin(i * 0.15f) * 0.6f});
  edge->SetPoints(pts);
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 40; ++i) {
    GameObject* o = GameObject::Create("Piece");
    // Four rows of ten, spaced so that no two pieces overlap at the start. Piece 23 is in column 3
    // of row 2, at (-6.7, 4.4).
    o->transform().SetPosition({-10.0f + (i % 10) * 1.1f, 2.0f + (i / 10) * 1.2f, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    if (i % 2) o->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.6f});
    else o->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    bodies.push_back(rb);
  }
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({5, 3, 0});
  auto* carBody = car->AddComponent<Rigidbody2D>();
  car->AddComponent<BoxCollider2D>()->SetSize({3, 0.8f});
  bodies.push_back(carBody);
  for (float x : {-1.0f, 1.0f}) {
    GameObject* w = GameObject::Create("Wheel", car);
    w->transform().SetPosition({5 + x, 2.4f, 0});
    auto* wrb = w->AddComponent<Rigidbody2D>();
    w->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
    auto* j = car->AddComponent<WheelJoint2D>();
    // The anchor is in the car's space: 3 - 0.6 = 2.4 is the height at which the wheel was placed,
    // so the joint starts without strain.
    j->SetAnchor({x, -0.6f});
    j->SetConnectedBody(wrb);
    j->SetUseMotor(true);
    j->SetMotor({-360, 1000});
    bodies.push_back(wrb);
  }
  for (int i = 0; i < 500; ++i) engine.Frame(0.02f);
  uint64_t h = 1469598103934665603ull;
  for (Rigidbody2D* rb : bodies) {
    float v[3] = {rb->position().x, rb->position().y, rb->rotation()};
    unsigned char bytes[sizeof v];
    // Hashing the raw bytes makes a difference in the last bit of any float count. The
    // multiplication overflows on purpose, which is well defined for unsigned integers, and makes
    // the result depend on the order of the bodies.
    std::memcpy(bytes, v, sizeof v);
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  // Two scenes in which nothing moved would also hash alike, so the car must have driven at least
  // half a unit.
  EXPECT_GT(std::fabs(carBody->position().x - 5), 0.5f);  // something happened
  return h;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesTheSamePosesBitForBit) {
  uint64_t first = RunScene();
  uint64_t second = RunScene();
  EXPECT_EQ(first, second);
}

}  // namespace
