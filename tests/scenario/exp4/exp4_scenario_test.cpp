// The snowy mountain, played by the real game headless from its start to the garage by a
// finger held right of the car and lifted now and then at many rhythms, with every body:
// every ice and belt on the road takes the car and gives it back, and something answers the
// car at least every five seconds of the way.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "tests/scenario/adventure_drive.h"
#include "tests/scenario/game_run.h"

namespace {

using test::Answered;
using test::ByPath;
using test::Component;
using test::ReadAll;
using test::Rhythm;
using test::TheCar;
using Json = nlohmann::json;

// How often each ice and belt on the road has taken the car by the moment of a dump.
std::map<std::string, int> Takes(const std::map<std::string, const Json*>& objects) {
  std::map<std::string, int> takes;
  for (const auto& [path, o] : objects) {
    if (const Json* ice = Component(*o, "IceSlide")) takes[path] = (*ice)["m_Glides"];
    if (const Json* belt = Component(*o, "ConveyorBelt")) takes[path] = (*belt)["m_Rides"];
  }
  return takes;
}

class Exp4Scenario : public test::GameRun {
 protected:
  Exp4Scenario() : GameRun(TOYCAR_BUILD_DIR "/exp4_scenario_out", "") {}

  static std::string Options(int body) { return "--seed 5 --lang en --scene exp4 --set _Car._ID=" + std::to_string(body); }
  Json Dump(const std::string& file) {
    Json dump = Json::parse(ReadAll(dir_ + "/" + file), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << file;
    return dump;
  }
};

class Exp4Child : public Exp4Scenario, public ::testing::WithParamInterface<int> {};

// A finger lifted every five seconds, the scene dumped every second on the way.
TEST_P(Exp4Child, SomethingAnswersTheCarEveryFiveSecondsAndEveryIceAndBeltTakesIt) {
  constexpr int kSeconds = 90;
  const std::string script = dir_ + "/child.script";
  std::ofstream(script) << test::ChildsDrive(kSeconds, 5);
  ASSERT_EQ(Play(script, Options(GetParam())), 0) << errors_;
  EXPECT_EQ(errors_.find("[error]"), std::string::npos) << errors_;
  EXPECT_EQ(errors_.find("[warning]"), std::string::npos) << errors_;

  const auto rest = test::RestingProps(Dump("t1.json"));
  ASSERT_GT(rest.size(), 20u) << "coins and boxes on the road";
  std::set<std::string> answered;
  std::map<std::string, int> took = Takes(ByPath(Dump("t1.json")));
  ASSERT_EQ(took.size(), 6u) << "two frozen lakes, two icy slopes, two belts";
  int lastAnswer = 0, arrived = 0, driven = 0;
  for (int s = 1; s <= kSeconds && !arrived; ++s) {
    const Json dump = Dump("t" + std::to_string(s) + ".json");
    if (dump["activeScene"] != "exp4") break;
    const auto objects = ByPath(dump);
    const Json* car = TheCar(objects);
    ASSERT_NE(car, nullptr) << "second " << s;
    const auto now = Answered(objects, rest);
    bool answer = std::any_of(now.begin(), now.end(), [&](const std::string& p) { return !answered.count(p); });
    answered.insert(now.begin(), now.end());
    for (const auto& [path, takes] : Takes(objects)) {
      answer |= takes > took[path];
      took[path] = takes;
    }
    if (answer) lastAnswer = s;
    EXPECT_LE(s - lastAnswer, 5) << "nothing answered the car from second " << lastAnswer << " to " << s
                                 << ", at x = " << (*car)["position"][0];
    const std::string state = (*Component(*car, "Car"))["m_DriveState"];
    if (state == "PreArrived" || state == "Arrived") arrived = s;
    driven = s;
  }
  EXPECT_GT(arrived, 0) << "the car did not reach the finish in " << kSeconds << " s";
  EXPECT_GE(driven, 40) << "the mountain is at least 40 s of driving";
  for (const auto& [path, takes] : took) EXPECT_GT(takes, 0) << path << " never took the car";
}

std::string BodyName(const ::testing::TestParamInfo<int>& body) { return "Body" + std::to_string(body.param); }

INSTANTIATE_TEST_SUITE_P(EveryBody, Exp4Child, ::testing::Values(0, 1, 2, 3), BodyName);

class Exp4Rhythm : public Exp4Scenario, public ::testing::WithParamInterface<std::tuple<int, Rhythm>> {};

// Other rhythms of the finger: each brings every body to the garage.
TEST_P(Exp4Rhythm, AFingerLiftedAtThisRhythmBringsTheCarToTheGarage) {
  const auto& [body, rhythm] = GetParam();
  const std::string script = dir_ + "/rhythm.script";
  std::ofstream(script) << test::FingerAtRhythm(rhythm, 60);
  EXPECT_EQ(Play(script, Options(body)), 0) << errors_;
}

}  // namespace

namespace test {
void PrintTo(const Rhythm& r, std::ostream* out) { *out << "first lifted after " << r.first << " s, then every " << r.every << " s"; }
}  // namespace test

namespace {

std::string Name(const ::testing::TestParamInfo<std::tuple<int, Rhythm>>& info) {
  const auto& [body, r] = info.param;
  auto tenths = [](double s) { return std::to_string(static_cast<int>(s * 10 + 0.5)); };
  return "Body" + std::to_string(body) + "_First" + tenths(r.first) + "ds_Every" + tenths(r.every) + "ds";
}

// Each body with each rhythm: held long at first, lifted often, lifted at odd moments.
INSTANTIATE_TEST_SUITE_P(EveryBody, Exp4Rhythm,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(Rhythm{0, 1, 15}, Rhythm{0, 4.5, 3.2})),
                         Name);

}  // namespace
