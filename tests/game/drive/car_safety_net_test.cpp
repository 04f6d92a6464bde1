// The car of every shipped adventure, caught where nothing in the adventure would free it:
// thrown out of the world, on its side against a wall, wedged in a dead end. Each time a
// child holding a finger right of the car sees it stand on its wheels again and drive on
// within ten seconds.
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "game/drive/car_safety_net.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

class CarSafetyNet : public test::DriveFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  CarSafetyNet() { engine::Resources::SetRoot(TOYCAR_BUILD_DIR "/content"); }

  // A fixed wall of the world: a box of `size` centred at `at`.
  static void Wall(const char* name, engine::Vec3 at, engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  }

  // Puts the car at `at`, turned by `degrees`, with nothing moving.
  void Place(engine::Vec3 at, float degrees) {
    car->transform().SetPosition(at);
    car->transform().SetRotation(engine::Quat::Euler(0, 0, degrees));
    Roll(0);
    car->WakeUp();
  }

  // Within ten seconds the car is put back on the road it drove and then drives three units forward.
  void ExpectDrivingAgain(const char* what) {
    game::CarSafetyNet* net = car->gameObject()->GetComponent<game::CarSafetyNet>();
    ASSERT_NE(net, nullptr);
    const int putBacks = net->m_PutBacks;
    const double until = engine->time.time + 10;
    float from = 0;
    while (engine->time.time < until && net->m_PutBacks == putBacks) Frames(1);
    ASSERT_GT(net->m_PutBacks, putBacks) << what << ": the car was not put back";
    from = CarPosition().x;
    // It had driven on from the start: it stands again where it last stood, not there.
    EXPECT_GT(from, exp->carPos_->transform().position().x + 10) << what << ": put back at the start";
    while (engine->time.time < until && CarPosition().x < from + 3) Frames(1);
    EXPECT_GE(CarPosition().x, from + 3) << what << ": the car put back at x " << from << " does not drive on";
  }
};

TEST_P(CarSafetyNet, ACarThatCannotGoOnStandsAgainAndDrivesOn) {
  ASSERT_NE(Drive(game::CarData(0), GetParam()), nullptr);
  Settle();
  Down(Beside(400));
  RunFor(3);

  // Thrown far below the world.
  Place(CarPosition() + engine::Vec3{0, -1024, 0}, 0);
  ExpectDrivingAgain("thrown out of the world");

  // On its side on a ledge high above the road, against the ledge's wall.
  engine::Vec3 at = CarPosition() + engine::Vec3{8, 25, 0};
  Wall("Ledge", at + engine::Vec3{0, -3, 0}, {12, 1});
  Wall("Ledge Wall", at + engine::Vec3{3, 0, 0}, {1, 6});
  Place(at + engine::Vec3{1.2f, 0, 0}, 90);
  ExpectDrivingAgain("on its side against a wall");

  // Upright in a pit too narrow to turn or climb out of, high above the road further on.
  at = CarPosition() + engine::Vec3{16, 25, 0};
  Wall("Pit Floor", at + engine::Vec3{0, -2, 0}, {9, 1});
  Wall("Pit Left", at + engine::Vec3{-4, 2, 0}, {1, 9});
  Wall("Pit Right", at + engine::Vec3{4, 2, 0}, {1, 9});
  Place(at, 0);
  ExpectDrivingAgain("wedged in a dead end");
}

INSTANTIATE_TEST_SUITE_P(EveryAdventure, CarSafetyNet, ::testing::Values("exp1", "exp2", "exp3"));

}  // namespace
