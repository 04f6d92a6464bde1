// The machine park of the baked content, driven in this process with a finger held right of
// the car and lifted now and then, as a child drives it.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/props/lift.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

class MachinePark : public test::DriveFixture {
 protected:
  MachinePark() { engine::Resources::SetRoot(TOYCAR_BUILD_DIR "/content"); }

  // Drives until `done` holds or `seconds` pass: the finger is lifted for 0.3 s every 3 s,
  // since a machine that gives the car back leaves it braked until the next touch.
  template <typename Done>
  bool DriveUntil(Done done, double seconds) {
    const double until = engine->time.time + seconds;
    double lifted = engine->time.time;
    Down(Beside(400));
    while (engine->time.time < until) {
      if (done()) return true;
      if (engine->time.time - lifted > 3) {
        Up(Beside(400));
        RunFor(0.3);
        Down(Beside(400));
        lifted = engine->time.time;
      }
      Frames(1);
    }
    return done();
  }

  bool Arrived() const {
    const State s = car->GetDriveState();
    return s == State::PreArrived || s == State::Arrived;
  }
};

// The raised lift and the tipped seesaw would each stop a car put back at the start on its
// second way there for good: the car put back just after the lift finds both as they first
// were, and reaches the garage.
TEST_F(MachinePark, ACarPutBackAtTheStartAfterTheLiftFindsTheMachinesReadyAgain) {
  ASSERT_NE(Drive(game::CarData(2), "exp3"), nullptr);
  Settle();
  engine::GameObject* liftObject = engine::GameObject::Find("Lift");
  engine::GameObject* board = engine::GameObject::Find("Seesaw/Board");
  ASSERT_NE(liftObject, nullptr);
  ASSERT_NE(board, nullptr);
  game::Lift* lift = liftObject->GetComponent<game::Lift>();
  ASSERT_NE(lift, nullptr);
  const float boardAtFirst = board->transform().eulerAngles().z;

  ASSERT_TRUE(DriveUntil([&] { return CarPosition().x > 160; }, 60)) << "the car never got past the lift";
  car->ResetPos();
  Frames(1);
  ASSERT_LT(CarPosition().x, 0);
  EXPECT_TRUE(lift->GetState() == game::Lift::State::MoveDown || lift->GetState() == game::Lift::State::Down);
  RunFor(2);
  EXPECT_NEAR(engine::WrapAngle(board->transform().eulerAngles().z - boardAtFirst), 0, 2)
      << "the seesaw's near end is not down again";
  EXPECT_TRUE(DriveUntil([&] { return Arrived(); }, 90)) << "the car put back did not reach the finish";
}

}  // namespace
