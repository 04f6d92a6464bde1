// The machine park, played by the real game headless from its start to the garage with a
// finger held right of the car, lifted and put down now and then.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/scenario/adventure_drive.h"
#include "tests/scenario/game_run.h"

namespace {

using test::Answered;
using test::ByPath;
using test::ChildsDrive;
using test::Component;
using test::FingerAtRhythm;
using test::ReadAll;
using test::Rhythm;
using test::Sparks;
using test::TheCar;
using Json = nlohmann::json;

// A prop of the baked scene: its object path and where it was placed.
struct Placed {
  std::string path;
  double x, y;
};

// The props of the park that come from `template_`, as the scene file places them.
std::vector<Placed> Authored(const std::string& template_) {
  const Json scene = Json::parse(ReadAll(TOYCAR_BUILD_DIR "/content/scenes/exp3.json"));
  std::vector<Placed> out;
  for (const auto& root : scene["objects"])
    if (root.value("name", "") == "Props")
      for (const auto& o : root["children"])
        if (o.value("template", "") == template_)
          out.push_back({"Props/" + o["name"].get<std::string>(), o["position"][0], o["position"][1]});
  return out;
}

class Exp3Scenario : public test::GameRun {
 protected:
  Exp3Scenario() : GameRun(TOYCAR_BUILD_DIR "/exp3_scenario_out", TOYCAR_TEST_DIR "/scenario/exp3/scripts/") {}

  // The machine park by one held finger, lifted at each machine that gives the car back.
  void DriveThroughTheMachines(int body);

  Json Dump(const std::string& file) {
    Json dump = Json::parse(ReadAll(dir_ + "/" + file), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << file;
    return dump;
  }
};

TEST_F(Exp3Scenario, AFingerHeldRightDrivesEveryBodyThroughEveryMachineToTheGarage) {
  for (int body = 0; body < 4; ++body) {
    SCOPED_TRACE("body " + std::to_string(body));
    SetUp();
    DriveThroughTheMachines(body);
  }
}

void Exp3Scenario::DriveThroughTheMachines(int body) {
  ASSERT_EQ(Play("exp3_machines.script", "--seed 5 --lang en --scene exp3 --set _Car._ID=" + std::to_string(body)), 0)
      << errors_;
  EXPECT_EQ(errors_.find("[error]"), std::string::npos) << errors_;
  EXPECT_EQ(errors_.find("[warning]"), std::string::npos) << errors_;

  // Braked on top of the lift under the held finger, the car had the hand tapping right of it.
  {
    const Json braked = Dump("braked.json");
    const auto objects = ByPath(braked);
    const Json* car = TheCar(objects);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(objects.count("Brake Hint"));
    const Json& hint = *Component(*objects.at("Brake Hint"), "HintHand");
    EXPECT_EQ((*Component(*car, "Car"))["m_DriveState"], "Brake");
    EXPECT_EQ(hint["m_State"], "Showing");
    EXPECT_EQ(hint["m_Target"], (*car)["path"]);
    EXPECT_GT(hint["m_Point"][0].get<double>(), (*car)["position"][0].get<double>() + 1);
  }

  // Over the finish line: what the scenery did on the way.
  const Json dump = Dump("at_the_finish.json");
  const auto objects = ByPath(dump);
  const Json* car = TheCar(objects);
  ASSERT_NE(car, nullptr);
  const double carX = (*car)["position"][0];

  const auto coins = Authored("Prefabs/Scenery/Coin");
  ASSERT_GT(coins.size(), 10u);
  size_t eaten = 0;
  for (const Placed& coin : coins) eaten += objects.count(coin.path) == 0;
  EXPECT_GE(eaten * 2, coins.size()) << "at least half of the " << coins.size() << " coins were eaten, " << eaten
                                     << " were";

  // A knocked box has left its place; the car got past every box it knocked, and no box was
  // pushed down into a pit or a machine.
  auto boxes = Authored("Prefabs/Scenery/Box");
  const auto bones = Authored("Prefabs/Scenery/Bone");
  boxes.insert(boxes.end(), bones.begin(), bones.end());
  ASSERT_FALSE(boxes.empty());
  int knocked = 0;
  for (const Placed& box : boxes) {
    SCOPED_TRACE(box.path);
    ASSERT_TRUE(objects.count(box.path));
    const Json& o = *objects.at(box.path);
    const double x = o["position"][0], y = o["position"][1], turned = o["rotation"];
    if (std::hypot(x - box.x, y - box.y) > 0.3 || std::abs(turned) > 5) {
      ++knocked;
      EXPECT_GT(carX, x + 3) << "the car is held up by the box";
    }
    double floor = box.y;  // a stack's boxes come down to where its lowest one stands
    for (const Placed& other : boxes)
      if (std::abs(other.x - box.x) < 2) floor = std::min(floor, other.y);
    EXPECT_GT(y, floor - 0.3) << "the box fell off the road";
  }
  EXPECT_GT(knocked, 0) << "no box was knocked";

  // The fireworks the car drove through are still sparkling.
  const auto fireworks = Authored("Prefabs/Scenery/Fireworks");
  ASSERT_FALSE(fireworks.empty());
  int passed = 0;
  for (const Placed& firework : fireworks)
    if (firework.x < carX) {
      ++passed;
      EXPECT_GT(Sparks(objects, firework.path), 0) << firework.path << " did not go off";
    }
  EXPECT_GT(passed, 0) << "the car stopped before the fireworks";
}

TEST_F(Exp3Scenario, EveryBodyMeetsAnAnsweringPropAtLeastEveryTenSecondsOnTheWay) {
  constexpr int kSeconds = 75;
  const std::string script = dir_ + "/child.script";
  std::ofstream(script) << ChildsDrive(kSeconds);
  for (int body = 0; body < 4; ++body) {
    SCOPED_TRACE("body " + std::to_string(body));
    ASSERT_EQ(Play(script, "--seed 5 --lang en --scene exp3 --set _Car._ID=" + std::to_string(body)), 0) << errors_;

    // Where the moving props rest before the car reaches them: coins, boxes, tethered parts.
    const auto rest = test::RestingProps(Dump("t1.json"));
    ASSERT_FALSE(rest.empty());

    std::set<std::string> answered;
    int lastAnswer = 0, arrived = 0;
    for (int s = 1; s <= kSeconds && !arrived; ++s) {
      const Json dump = Dump("t" + std::to_string(s) + ".json");
      if (dump["activeScene"] != "exp3") break;
      const auto objects = ByPath(dump);
      const Json* car = TheCar(objects);
      ASSERT_NE(car, nullptr) << "second " << s;

      // A car that drives on has no hint over it.
      ASSERT_TRUE(objects.count("Brake Hint")) << "second " << s;
      if ((*Component(*car, "Car"))["m_DriveState"] == "Forward") {
        EXPECT_EQ((*Component(*objects.at("Brake Hint"), "HintHand"))["m_State"], "Waiting") << "second " << s;
      }
      const auto now = Answered(objects, rest);
      if (std::any_of(now.begin(), now.end(), [&](const std::string& p) { return !answered.count(p); }))
        lastAnswer = s;
      answered.insert(now.begin(), now.end());
      EXPECT_LE(s - lastAnswer, 10) << "nothing answered the car from second " << lastAnswer << " to " << s
                                    << ", at x = " << (*car)["position"][0];
      const std::string state = (*Component(*car, "Car"))["m_DriveState"];
      if (state == "PreArrived" || state == "Arrived") arrived = s;
    }
    EXPECT_GT(arrived, 0) << "the car did not reach the finish in " << kSeconds << " s";
  }
}

// A child lifts the finger at any rhythm. Several of these once threw the car off the seesaw
// nose first into the lift's pit, where it stood on end against the gate for good.
TEST_F(Exp3Scenario, AFingerLiftedAtAnyRhythmBringsTheCarToTheGarage) {
  const Rhythm rhythms[] = {{0, 1, 20}, {0, 4.5, 3}, {0, 4.5, 4.5}, {0, 4.5, 8}, {0, 1, 12}, {3, 4.5, 6}};
  for (const Rhythm& r : rhythms) {
    SCOPED_TRACE("body " + std::to_string(r.body) + ", first lifted after " + std::to_string(r.first) +
                 " s, then every " + std::to_string(r.every) + " s");
    const std::string script = dir_ + "/rhythm.script";
    std::ofstream(script) << FingerAtRhythm(r);
    EXPECT_EQ(Play(script, "--seed 5 --lang en --scene exp3 --set _Car._ID=" + std::to_string(r.body)), 0) << errors_;
  }
}

// The same child's finger, with the scene dumped every second (t1.json, t2.json, ...).
TEST_F(Exp3Scenario, ItsPostcardInTheAdventureChoiceOpensIt) {
  EXPECT_EQ(Play("exp3_button.script", "--seed 5 --lang en --scene selectexp"), 0) << errors_;
}

}  // namespace
