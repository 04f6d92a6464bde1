// Contact reports: enter / stay / exit for collisions and triggers, what they
// carry, who hears them, and exits caused by disabling, destroying and ignoring.
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using test::ContactLog;
using test::PhysicsTest;

// A box at rest on the ground, both listening.
class RestingBox : public PhysicsTest {
 protected:
  void SetUp() override {
    ground = Ground();
    groundLog = ground->gameObject()->AddComponent<ContactLog>();
    box = Object("Box", {0, 2});
    body = Body(box);
    collider = Box(box, {1, 1});
    boxLog = box->AddComponent<ContactLog>();
    Steps(60);
    ASSERT_EQ(boxLog->collisionEnter, 1);
    ASSERT_EQ(boxLog->collisionExit, 0);
  }
  BoxCollider2D* ground = nullptr;
  ContactLog* groundLog = nullptr;
  GameObject* box = nullptr;
  Rigidbody2D* body = nullptr;
  BoxCollider2D* collider = nullptr;
  ContactLog* boxLog = nullptr;
};

TEST_F(RestingBox, StayIsReportedOncePerStepWhileTouching) {
  int stay = boxLog->collisionStay;
  Steps(10);
  EXPECT_EQ(boxLog->collisionStay - stay, 10);
  EXPECT_EQ(groundLog->collisionStay, boxLog->collisionStay);
  // Frames too short for a step report nothing.
  engine.Frame(0.005f);
  EXPECT_EQ(boxLog->collisionStay - stay, 10);
}

TEST_F(RestingBox, CollisionCarriesTheOtherSideAndNormalsTowardsTheReceiver) {
  const Collision2D& mine = boxLog->lastCollision;
  EXPECT_EQ(mine.collider, ground);
  EXPECT_EQ(mine.otherCollider, collider);
  EXPECT_EQ(mine.gameObject, ground->gameObject());
  EXPECT_EQ(mine.rigidbody, nullptr);
  EXPECT_EQ(mine.otherRigidbody, body);
  ASSERT_FALSE(mine.contacts.empty());
  EXPECT_NEAR(mine.contacts[0].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(mine.contacts[0].point.y, 0.0f, 0.02f);
  const Collision2D& theirs = groundLog->lastCollision;
  EXPECT_EQ(theirs.collider, collider);
  EXPECT_EQ(theirs.gameObject, box);
  EXPECT_EQ(theirs.rigidbody, body);
  ASSERT_FALSE(theirs.contacts.empty());
  EXPECT_NEAR(theirs.contacts[0].normal.y, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, EnterCarriesTheImpactVelocity) {
  BoxCollider2D* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
  GameObject* box = Object("Box", {0, 5.5f});
  Body(box)->SetVelocity({0, -10});
  Box(box, {1, 1});
  auto* boxLog = box->AddComponent<ContactLog>();
  for (int i = 0; i < 100 && boxLog->collisionEnter == 0; ++i) Steps(1);
  ASSERT_EQ(boxLog->collisionEnter, 1);
  // The ground, seen from the falling box, comes up at it; the reverse for the ground.
  EXPECT_GT(boxLog->lastCollision.relativeVelocity.y, 9.0f);
  EXPECT_LT(groundLog->lastCollision.relativeVelocity.y, -9.0f);
}

TEST_F(RestingBox, DestroyingATouchingObjectReportsExitToTheSurvivor) {
  Destroy(box);
  Steps(1);  // destroyed at the end of this frame
  Steps(1);
  EXPECT_EQ(groundLog->collisionExit, 1);
  EXPECT_TRUE(groundLog->lastExitOtherWasNull);
  int stay = groundLog->collisionStay;
  Steps(3);
  EXPECT_EQ(groundLog->collisionStay, stay);
  EXPECT_EQ(groundLog->collisionExit, 1);
}

TEST_F(RestingBox, DisablingTheColliderReportsExitToBoth) {
  collider->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(groundLog->collisionExit, 1);
  EXPECT_EQ(boxLog->collisionExit, 1);  // a disabled collider still hears its own exit
  EXPECT_EQ(groundLog->lastCollision.collider, collider);
  Steps(20);
  EXPECT_LT(box->transform().position().y, 0.0f);  // no shape: it falls through
  EXPECT_EQ(groundLog->collisionEnter, 1);
}

TEST_F(RestingBox, DeactivatingTheBodyObjectReportsExitToTheGround) {
  box->SetActive(false);
  Steps(1);
  EXPECT_EQ(groundLog->collisionExit, 1);
  EXPECT_EQ(boxLog->collisionExit, 0);  // inactive objects hear nothing
  box->SetActive(true);
  Steps(1);
  EXPECT_EQ(groundLog->collisionEnter, 2);
}

TEST_F(RestingBox, IgnoreOnAnExistingContactEndsItAndOffBringsItBack) {
  Physics2D::IgnoreCollision(collider, ground, true);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(ground, collider));
  Steps(1);
  EXPECT_EQ(boxLog->collisionExit, 1);
  EXPECT_EQ(groundLog->collisionExit, 1);
  Steps(3);  // sinking into the ground
  EXPECT_LT(box->transform().position().y, 0.5f);
  EXPECT_EQ(boxLog->collisionStay, groundLog->collisionStay);
  Physics2D::IgnoreCollision(collider, ground, false);
  Steps(1);
  EXPECT_EQ(boxLog->collisionEnter, 2);
  EXPECT_EQ(groundLog->collisionEnter, 2);
  Steps(60);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);  // pushed back out
  EXPECT_EQ(boxLog->collisionExit, 1);
}

TEST_F(RestingBox, LayerMatrixSeparatesLayers) {
  int cars = engine.NameToLayer("Cars");
  box->SetLayer(cars);
  Physics2D::IgnoreLayerCollision(cars, 0, true);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, cars));
  Steps(1);
  EXPECT_EQ(boxLog->collisionExit, 1);
  Physics2D::IgnoreLayerCollision(cars, 0, false);
  Steps(1);
  EXPECT_EQ(boxLog->collisionEnter, 2);
  // A layer switched on the object itself is seen at the next step.
  box->SetLayer(0);
  Physics2D::IgnoreLayerCollision(cars, 0, true);
  Steps(1);
  EXPECT_EQ(boxLog->collisionExit, 1);
  box->SetLayer(cars);
  Steps(1);
  EXPECT_EQ(boxLog->collisionExit, 2);
}

// A piece carried by the finger (a trigger without a body, moved by its transform) onto a
// body that has fallen asleep on the ground still meets it, and leaves it again.
TEST_F(RestingBox, ATriggerMovedOntoASleepingBodyEntersAndExits) {
  Steps(120);
  ASSERT_FALSE(body->IsAwake());
  GameObject* sticker = Object("Sticker", {6, 0.5f});
  BoxCollider2D* trigger = Box(sticker, {0.5f, 0.5f});
  trigger->SetIsTrigger(true);
  auto* stickerLog = sticker->AddComponent<ContactLog>();
  Steps(2);
  ASSERT_EQ(stickerLog->triggerEnter, 0);
  sticker->transform().SetPosition({0.2f, 0.5f, 0});
  Steps(2);
  EXPECT_EQ(stickerLog->triggerEnter, 1);
  EXPECT_EQ(boxLog->triggerEnter, 1);
  sticker->transform().SetPosition({6, 0.5f, 0});
  Steps(2);
  EXPECT_EQ(stickerLog->triggerExit, 1);
}

TEST_F(PhysicsTest, ReportsReachTheColliderObjectAndItsBodyObject) {
  Ground();
  GameObject* car = Object("Car", {0, 2});
  Body(car);
  auto* carLog = car->AddComponent<ContactLog>();
  GameObject* bumper = Object("Bumper", {0, 2}, car);
  Box(bumper, {1, 1});
  auto* bumperLog = bumper->AddComponent<ContactLog>();
  auto* silent = bumper->AddComponent<ContactLog>();
  silent->SetEnabled(false);  // disabled behaviours hear contacts too
  Steps(60);
  EXPECT_EQ(carLog->collisionEnter, 1);
  EXPECT_EQ(bumperLog->collisionEnter, 1);
  EXPECT_EQ(silent->collisionEnter, 1);
  EXPECT_EQ(carLog->lastCollision.otherCollider, bumper->GetComponent<BoxCollider2D>());
}

// A box crossing a sensor.
class SensorCrossing : public PhysicsTest {
 protected:
  void SetUp() override {
    GameObject* s = Object("Sensor", {0, 0});
    sensor = Box(s, {1, 4});
    sensor->SetIsTrigger(true);
    sensorLog = s->AddComponent<ContactLog>();
    mover = Object("Car", {-3, 0});
    Rigidbody2D* rb = Body(mover);
    rb->SetGravityScale(0);
    rb->SetVelocity({5, 0});
    moverCollider = Box(mover, {1, 1});
    moverLog = mover->AddComponent<ContactLog>();
  }
  BoxCollider2D* sensor = nullptr;
  ContactLog* sensorLog = nullptr;
  GameObject* mover = nullptr;
  BoxCollider2D* moverCollider = nullptr;
  ContactLog* moverLog = nullptr;
};

TEST_F(SensorCrossing, EnterStayExitOnceEachWayThrough) {
  Steps(100);  // 10 units: right through
  // Overlap lasts while |x| < 1: 2 units at 5 units/s = 20 steps, one of them the enter.
  EXPECT_EQ(moverLog->triggerEnter, 1);
  EXPECT_EQ(moverLog->triggerExit, 1);
  EXPECT_NEAR(moverLog->triggerStay, 19, 1);
  EXPECT_EQ(sensorLog->triggerEnter, 1);
  EXPECT_EQ(sensorLog->triggerStay, moverLog->triggerStay);
  EXPECT_EQ(sensorLog->triggerExit, 1);
  EXPECT_EQ(sensorLog->lastTriggerOther, moverCollider);
  EXPECT_EQ(moverLog->lastTriggerOther, sensor);
  EXPECT_EQ(moverLog->collisionEnter, 0);
  EXPECT_NEAR(mover->transform().position().x, 7.0f, 1e-3f);  // triggers do not push
}

TEST_F(SensorCrossing, DisablingTheSensorMidContactReportsExit) {
  Steps(30);  // inside
  ASSERT_EQ(moverLog->triggerEnter, 1);
  ASSERT_EQ(moverLog->triggerExit, 0);
  sensor->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(moverLog->triggerExit, 1);
  EXPECT_EQ(sensorLog->triggerExit, 1);
  int stay = moverLog->triggerStay;
  Steps(5);
  EXPECT_EQ(moverLog->triggerStay, stay);
  // Enabling it again while still inside is a new enter.
  sensor->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(moverLog->triggerEnter, 2);
}

TEST_F(SensorCrossing, DestroyingTheMoverInsideReportsExitWithNoOther) {
  Steps(30);
  ASSERT_EQ(sensorLog->triggerEnter, 1);
  DestroyImmediate(mover);
  Steps(1);
  EXPECT_EQ(sensorLog->triggerExit, 1);
  EXPECT_TRUE(sensorLog->lastExitOtherWasNull);
}

TEST_F(SensorCrossing, TurningATriggerIntoASolidSwitchesTheReportKind) {
  Steps(30);
  sensor->SetIsTrigger(false);
  Steps(1);
  EXPECT_EQ(moverLog->triggerExit, 1);
  EXPECT_EQ(moverLog->collisionEnter, 1);
}

TEST_F(SensorCrossing, ReportsCanBeSwitchedOff) {
  PhysicsWorld::Get().SetContactReports(false);
  Steps(100);
  EXPECT_EQ(moverLog->triggerEnter + moverLog->triggerStay + moverLog->triggerExit, 0);
}

}  // namespace
