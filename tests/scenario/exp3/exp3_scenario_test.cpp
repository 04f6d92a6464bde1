// The machine park, played by the real game headless from its start to the garage with a
// finger held right of the car, lifted and put down now and then.
#include "tests/scenario/game_run.h"

namespace {

class Exp3Scenario : public test::GameRun {
 protected:
  Exp3Scenario() : GameRun(TOYCAR_BUILD_DIR "/exp3_scenario_out", TOYCAR_TEST_DIR "/scenario/exp3/scripts/") {}
};

TEST_F(Exp3Scenario, AFingerHeldRightDrivesTheCarThroughEveryMachineToTheGarage) {
  ASSERT_EQ(Play("exp3_machines.script", "--seed 5 --lang en --scene exp3"), 0) << errors_;
  EXPECT_EQ(errors_.find("[error]"), std::string::npos) << errors_;
  EXPECT_EQ(errors_.find("[warning]"), std::string::npos) << errors_;
}

TEST_F(Exp3Scenario, ItsPostcardInTheAdventureChoiceOpensIt) {
  EXPECT_EQ(Play("exp3_button.script", "--seed 5 --lang en --scene selectexp"), 0) << errors_;
}

}  // namespace
