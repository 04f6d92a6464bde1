// The jungle river, played by the real game headless from its start to the garage with a
// finger held right of the car, lifted and put down now and then: every body crosses every
// rope bridge and bounces off the pads, something answers it every few seconds, and a
// finger lifted at any rhythm brings it to the garage.
#include <algorithm>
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
using test::ReadAll;
using test::TheCar;
using Json = nlohmann::json;

constexpr int kSeconds = 55;           // longest drive the answering check follows (every body arrives in about 45 s)
constexpr int kLongestSilence = 5;     // seconds the car may drive without anything answering it
constexpr double kShortestDrive = 40;  // seconds the slowest body drives from the start to the finish

class Exp5Scenario : public test::GameRun {
 protected:
  Exp5Scenario() : GameRun(TOYCAR_BUILD_DIR "/exp5_scenario_out", "") {}

  int Drive(const std::string& script, int body) {
    const std::string file = dir_ + "/drive.script";
    std::ofstream(file) << script;
    return Play(file, "--seed 5 --lang en --scene exp5 --set _Car._ID=" + std::to_string(body));
  }
  Json Dump(const std::string& file) {
    Json dump = Json::parse(ReadAll(dir_ + "/" + file), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << file;
    return dump;
  }
};

// What answered the car by a dump: the kit's scenery on the road, a rope bridge that carries
// the car or has knocked under it, and a pad that has thrown it.
std::set<std::string> Answered(const std::map<std::string, const Json*>& objects,
                               const std::map<std::string, std::vector<double>>& rest) {
  std::set<std::string> out = test::Answered(objects, rest);
  for (const auto& [path, o] : objects) {
    if (const Json* b = Component(*o, "RopeBridge"); b && ((*b)["m_State"] == "Carrying" || (*b)["m_Knocked"] > 0))
      out.insert(path + "#" + std::to_string((*b)["m_Knocked"].get<int>()));
    if (const Json* p = Component(*o, "Trampoline"); p && (*p)["m_Throws"] > 0)
      out.insert(path + "#" + std::to_string((*p)["m_Throws"].get<int>()));
  }
  return out;
}

// Every body, driven the way a child plays (the finger lifted every six seconds), meets
// something that answers it at least every five seconds; it crosses every rope bridge and
// bounces off the pads; the slowest body drives for at least 40 s.
TEST_F(Exp5Scenario, EveryBodyMeetsAnAnsweringPropAtLeastEveryFiveSecondsAndDrivesForFortyOrMore) {
  std::vector<int> arrivals;
  for (int body = 0; body < 4; ++body) {
    SCOPED_TRACE("body " + std::to_string(body));
    SetUp();
    ASSERT_EQ(Drive(test::ChildsDrive(kSeconds), body), 0) << errors_;
    EXPECT_EQ(errors_.find("[error]"), std::string::npos) << errors_;
    EXPECT_EQ(errors_.find("[warning]"), std::string::npos) << errors_;

    const Json first = Dump("t1.json");
    const auto rest = test::RestingProps(first);
    ASSERT_FALSE(rest.empty());
    std::map<std::string, int> crossings;  // of each rope bridge, by the last dump
    for (const auto& [path, o] : ByPath(first))
      if (Component(*o, "RopeBridge")) crossings[path] = 0;
    ASSERT_EQ(crossings.size(), 5u) << "three river bridges and two creek bridges";

    std::set<std::string> answered, throwingPads;
    int lastAnswer = 0, arrived = 0;
    for (int s = 1; s <= kSeconds && !arrived; ++s) {
      const Json dump = Dump("t" + std::to_string(s) + ".json");
      if (dump["activeScene"] != "exp5") break;
      const auto objects = ByPath(dump);
      const Json* car = TheCar(objects);
      ASSERT_NE(car, nullptr) << "second " << s;
      const auto now = Answered(objects, rest);
      if (std::any_of(now.begin(), now.end(), [&](const std::string& p) { return !answered.count(p); })) lastAnswer = s;
      answered.insert(now.begin(), now.end());
      EXPECT_LE(s - lastAnswer, kLongestSilence)
          << "nothing answered the car from second " << lastAnswer << " to " << s << ", at x = " << (*car)["position"][0];
      for (const auto& [path, o] : objects) {
        if (const Json* b = Component(*o, "RopeBridge")) crossings[path] = (*b)["m_Crossings"];
        if (const Json* p = Component(*o, "Trampoline"); p && (*p)["m_Throws"] > 0) throwingPads.insert(path);
      }
      const std::string state = (*Component(*car, "Car"))["m_DriveState"];
      if (state == "PreArrived" || state == "Arrived") arrived = s;
    }
    ASSERT_GT(arrived, 0) << "the car did not reach the finish in " << kSeconds << " s";
    arrivals.push_back(arrived);
    RecordProperty("body" + std::to_string(body) + "_seconds_to_the_finish", arrived);
    for (const auto& [bridge, crossed] : crossings) EXPECT_GE(crossed, 1) << bridge << " was not crossed";
    EXPECT_GE(throwingPads.size(), 3u) << "the car bounced off too few pads";
  }
  ASSERT_EQ(arrivals.size(), 4u);
  EXPECT_GE(*std::max_element(arrivals.begin(), arrivals.end()), kShortestDrive)
      << "the slowest body reached the finish too soon";
}

// A child lifts the finger at any rhythm, with any body: the car always reaches the garage.
TEST_F(Exp5Scenario, AFingerLiftedAtAnyRhythmBringsEveryBodyToTheGarage) {
  const test::Rhythm rhythms[] = {{0, 1, 20}, {1, 4.5, 3}, {2, 4.5, 4.5}, {3, 4.5, 8}, {1, 1, 12}, {2, 2, 1.5}};
  for (const test::Rhythm& r : rhythms) {
    SCOPED_TRACE("body " + std::to_string(r.body) + ", first lifted after " + std::to_string(r.first) +
                 " s, then every " + std::to_string(r.every) + " s");
    EXPECT_EQ(Drive(test::FingerAtRhythm(r, 60), r.body), 0) << errors_;
  }
}

}  // namespace
