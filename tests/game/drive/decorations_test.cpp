// The smoke pipe's smoke by scene and the rocket flame that stretches with speed.
#include <gmock/gmock.h>

#include "engine/content/instantiate.h"
#include "engine/particles/particle_system.h"
#include "game/drive/fire.h"
#include "game/menus/ms_new_car.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

using DecorationTest = test::DriveFixture;

// These tests load small drive scenes and bare scene objects to watch two car decorations over
// time: smoke that waits in an adventure, starts at once in another scene and disappears in a
// garage, and a flame whose length follows the car's speed. This helper gives the smoke tests the
// particle system below a pipe, inactive children included, so it can be asked before any smoke
// shows.
engine::ParticleSystem* Puff(engine::GameObject* smoke) {
  return smoke->GetComponentInChildren<engine::ParticleSystem>(true);
}

TEST_F(DecorationTest, ASmokePipeInAnAdventureSmokesOneSecondAfterTheStart) {
  game::CarData record(0);
  game::DecorateData d;
  record.smokes_ = {d};
  Drive(record);
  ASSERT_NE(car, nullptr);
  engine::GameObject* smoke = car->transform().Find("Smoke0")->gameObject();
  Frames(2);
  EXPECT_FALSE(Puff(smoke)->isEmitting());
  EXPECT_EQ(Puff(smoke)->particleCount(), 0);
  // Drive ran one frame and the test two, so this reaches about 0.95 s, and the next 0.2 s crosses
  // the one-second mark.
  RunFor(0.9);
  EXPECT_FALSE(Puff(smoke)->isEmitting());
  RunFor(0.2);
  EXPECT_TRUE(Puff(smoke)->isEmitting());
  Frames(10);
  EXPECT_GT(Puff(smoke)->particleCount(), 0);
}

TEST_F(DecorationTest, ASmokePipeGoesInTheGarageAndSmokesAtOnceElsewhere) {
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Drive/Smoke0");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject::Create("Workshop")->AddComponent<game::MgrScene>();
  // A weak reference turns false once its object is destroyed, which is how the garage case below
  // is seen.
  engine::WeakRef<engine::GameObject> workshop = engine::Instantiate(*prefab);
  Frames(2);
  ASSERT_TRUE(workshop);
  EXPECT_TRUE(Puff(workshop.Get())->isEmitting()) << "any other scene: smoke from the start";

  engine::GameObject::Create("Garage")->AddComponent<game::MS_NewCar>();
  engine::WeakRef<engine::GameObject> garage = engine::Instantiate(*prefab);
  Frames(1);
  EXPECT_FALSE(garage) << "a garage car stands still";
  EXPECT_TRUE(workshop);
}

TEST_F(DecorationTest, ARocketFlameIsAFifthOfItsLengthAtRestAndFullAtSpeed) {
  game::CarData record(0);
  game::DecorateData d;
  d.ord_ = 3;
  record.rockets_ = {d};
  Drive(record);
  ASSERT_NE(car, nullptr);
  Settle();
  engine::GameObject* flame = car->transform().Find("Rocket0/Flame")->gameObject();
  auto* fire = flame->GetComponent<game::Fire>();
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->m_Car.Get(), car->m_Rigidbody.Get());
  car->SetControlState(game::Car::ControlState::SystemControl);
  struct Case {
    float speed, length;
  };
  // The length is 2 × (0.2 + 0.03 × speed), capped at 2: speed 10 gives 2 × 0.5 = 1, and 0.8 /
  // 0.03 just reaches the cap.
  for (Case c : {Case{0, 0.4f}, Case{10, 1.0f}, Case{0.8f / 0.03f, 2.0f}, Case{60, 2.0f}}) {
    car->m_Rigidbody->SetVelocity({0, c.speed});
    fire->Update();
    EXPECT_NEAR(flame->transform().localScale().x, c.length, 1e-3) << c.speed;
    EXPECT_FLOAT_EQ(flame->transform().localScale().y, 1);
  }
}

}  // namespace
