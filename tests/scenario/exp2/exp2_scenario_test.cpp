// The harbour adventure played by the real game headless, from the adventure choice to the
// garage, by one finger held right of the car and now and then lifted: every body makes it,
// and the props on the way take the car over as they should.
#include <string>

#include "tests/scenario/game_run.h"

namespace {

using test::ReadAll;

class Exp2Scenario : public test::GameRun {
 protected:
  Exp2Scenario() : GameRun(TOYCAR_BUILD_DIR "/exp2_scenario_out", TOYCAR_TEST_DIR "/scenario/exp2/scripts/") {}
};

// The path of the object carrying a `type` component in a dump, or "".
std::string PathOf(const nlohmann::json& objects, const std::string& type) {
  for (const auto& o : objects) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return o["path"];
    if (o.contains("children"))
      if (std::string p = PathOf(o["children"], type); !p.empty()) return p;
  }
  return "";
}

TEST_F(Exp2Scenario, EveryBodyIsDrivenFromTheChoiceToTheGarageByOneFinger) {
  for (int body = 0; body < 4; ++body) {
    SCOPED_TRACE("body " + std::to_string(body));
    SetUp();
    // The script waits for the ferry's crossing, the magnet loop's gravity-free mode and its
    // end, and the pipe's water standing still and live again; it fails at the first that
    // does not come.
    ASSERT_EQ(Play("exp2_drive.script", "--seed 5 --lang en --scene selectexp --set _Car._ID=" + std::to_string(body)), 0)
        << errors_;

    const auto boarded = nlohmann::json::parse(ReadAll(dir_ + "/boarded.json"), nullptr, false);
    ASSERT_FALSE(boarded.is_discarded());
    std::string car;
    for (const auto& scene : boarded["scenes"])
      if (car.empty()) car = PathOf(scene["objects"], "Car");
    EXPECT_EQ(car.rfind("Boat/", 0), 0u) << "the car rides as a child of the boat, found at " << car;

    const std::string analytics = ReadAll(dir_ + "/data/analytics.log");
    size_t at = 0;
    for (const char* scene : {"selectexp", "exp2", "newcar"}) {
      at = analytics.find(std::string(" Enter_") + scene + "\n", at);
      ASSERT_NE(at, std::string::npos) << "no Enter_" << scene << " in order in:\n" << analytics;
      ++at;
    }
  }
}

}  // namespace
