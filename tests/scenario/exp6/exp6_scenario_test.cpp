// The moon, played by the real game headless from its start to the garage with a finger held
// right of the car, lifted and put down now and then: every body at several rhythms, and what
// the props do to the car on the way.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/scenario/adventure_drive.h"
#include "tests/scenario/game_run.h"

namespace {

using test::ByPath;
using test::Component;
using test::TheCar;
using Json = nlohmann::json;

constexpr const char* kRoad = "Props/";  // where the kit puts every piece's props

class Exp6Scenario : public test::GameRun {
 protected:
  Exp6Scenario() : GameRun(TOYCAR_BUILD_DIR "/exp6_scenario_out", "") {}

  int Drive(const std::string& script, int body) {
    const std::string path = dir_ + "/drive.script";
    std::ofstream(path) << script;
    return Play(path, "--seed 5 --lang en --scene exp6 --set _Car._ID=" + std::to_string(body));
  }
  Json Dump(const std::string& file) {
    Json dump = Json::parse(test::ReadAll(dir_ + "/" + file), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << file;
    return dump;
  }
};

// Where the things the car moves rest before it comes: the kit's coins, boxes and tethered
// parts, and the moon's balloons.
std::map<std::string, std::vector<double>> Resting(const Json& dump) {
  auto rest = test::RestingProps(dump, kRoad);
  for (const auto& [path, o] : ByPath(dump))
    if (path.rfind(kRoad, 0) == 0 && Component(*o, "Balloon"))
      rest[path] = {(*o)["position"][0].get<double>(), (*o)["position"][1].get<double>()};
  return rest;
}

// What has answered the car by a dump: the kit's props, and each twinkle of a star, each fan
// that has started and each low-gravity zone the car has floated in.
std::set<std::string> Answered(const std::map<std::string, const Json*>& objects,
                               const std::map<std::string, std::vector<double>>& rest) {
  std::set<std::string> out = test::Answered(objects, rest, kRoad);
  for (const auto& [path, o] : objects) {
    if (path.rfind(kRoad, 0) != 0) continue;
    if (const Json* star = Component(*o, "FloatingStar"))
      for (int k = 1; k <= (*star)["m_Twinkles"].get<int>(); ++k) out.insert(path + " twinkle " + std::to_string(k));
    if (const Json* fan = Component(*o, "WindFan"); fan && (*fan)["m_State"] != "Still") out.insert(path);
    if (const Json* zone = Component(*o, "LowGravityZone"); zone && (*zone)["m_State"] == "Floating")
      out.insert(path);
  }
  return out;
}

// The child's finger lifted every six seconds, the scene dumped every second: the drive lasts
// at least 40 s for every body, and something answers the car at least every 5 s of it.
TEST_F(Exp6Scenario, EveryBodyDrivesFortySecondsAndMeetsAnAnsweringPropAtLeastEveryFive) {
  constexpr int kSeconds = 90;
  for (int body = 0; body < 4; ++body) {
    SCOPED_TRACE("body " + std::to_string(body));
    SetUp();
    ASSERT_EQ(Drive(test::ChildsDrive(kSeconds), body), 0) << errors_;
    EXPECT_EQ(errors_.find("[error]"), std::string::npos) << errors_;
    EXPECT_EQ(errors_.find("[warning]"), std::string::npos) << errors_;

    const auto rest = Resting(Dump("t1.json"));
    ASSERT_FALSE(rest.empty());
    std::set<std::string> answered;
    std::set<std::string> kinds;  // the moon's props that took part
    int lastAnswer = 0, arrived = 0;
    for (int s = 1; s <= kSeconds && !arrived; ++s) {
      const Json dump = Dump("t" + std::to_string(s) + ".json");
      if (dump["activeScene"] != "exp6") break;
      const auto objects = ByPath(dump);
      const Json* car = TheCar(objects);
      ASSERT_NE(car, nullptr) << "second " << s;
      const auto now = Answered(objects, rest);
      for (const std::string& p : now)
        if (answered.insert(p).second) {
          lastAnswer = s;
          for (const char* kind : {"twinkle", "Fan", "Low Gravity"})
            if (p.find(kind) != std::string::npos) kinds.insert(kind);
        }
      EXPECT_LE(s - lastAnswer, 5) << "nothing answered the car from second " << lastAnswer << " to " << s
                                   << ", at x = " << (*car)["position"][0];
      const std::string state = (*Component(*car, "Car"))["m_DriveState"];
      if (state == "PreArrived" || state == "Arrived") arrived = s;
    }
    EXPECT_GE(arrived, 40) << "the drive is shorter than 40 s";
    EXPECT_EQ(kinds.size(), 3u) << "stars twinkled, fans blew and the car floated";
  }
}

// A child lifts the finger at any rhythm, with any body: the car always reaches the garage.
TEST_F(Exp6Scenario, AFingerLiftedAtAnyRhythmBringsEveryBodyToTheGarage) {
  const test::Rhythm rhythms[] = {{0, 1, 20}, {0, 4.5, 3}, {1, 4.5, 4.5}, {1, 2, 8}, {2, 1, 12}, {2, 4.5, 6},
                                  {3, 4.5, 3}, {3, 3, 9}};
  for (const test::Rhythm& r : rhythms) {
    SCOPED_TRACE("body " + std::to_string(r.body) + ", first lifted after " + std::to_string(r.first) +
                 " s, then every " + std::to_string(r.every) + " s");
    EXPECT_EQ(Drive(test::FingerAtRhythm(r, 80), r.body), 0) << errors_;
  }
}

}  // namespace
