// The hint hand in every place that shows one, played by the real game headless: it waits
// out its delay, shows beside what it points at, and is gone the frame a finger goes down.
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/scenario/adventure_drive.h"
#include "tests/scenario/game_run.h"

namespace {

using Json = nlohmann::json;
using test::ByPath;
using test::Component;
using test::ReadAll;

struct Place {
  const char* name;     // also the name of its dump
  const char* options;  // places with the same options are visited in one run, in table order
  const char* reach;    // script lines that bring the child there, ending when the hint's clock starts
  const char* hint;     // the hint's object
  const char* target;   // what it points at: a path, the last name of one, or "@Type" of a component on it
  double delay;         // seconds without a finger going down
  double near;          // world units from the target's origin to the fingertip, at most
  const char* touch;    // where the next finger goes down
};

// The workshop's top edge is bare wall: a tap there starts a hint's clock and does nothing else.
constexpr const char* kWorkshop = "--scene builder --set _Car._ID=0";
const Place kPlaces[] = {
    {"empty_garage", "--scene newcar", "wait-scene newcar 10\nwait 1\ntap 0.5 0.5\n", "Add Hint", "Add Button", 3, 2,
     "0.5 0.5"},
    {"new_car_wheel", kWorkshop,
     "wait-scene builder 10\nwait-until @CarModel 5\nwait 1.5\ntap-object @MS_Builder._RightModeButton\nwait 2\n"
     "tap 0.5 0.03\n",
     "Wheel Hint", "@Wheel", 3, 2, "0.5 0.03"},
    {"armed_delete_badge", kWorkshop,
     "tap-object Home\nwait 0.7\ntap-object Home\nwait-scene newcar 15\nwait 1.5\n"
     "tap-object @MS_NewCar._DeleteButton\nwait 0.3\ntap-object @PhotoCar._Delete\n",
     "Delete Hint", "Delete", 2, 2, "0.5 0.5"},
    {"belt_off_screen", "--scene builder --set _Car._ID=0 --size 1024x768",
     "wait-scene builder 10\nwait-until @CarModel 5\nwait 1.5\ntap 0.5 0.03\n", "Belt Hint", "@ColorBar", 3, 12,
     "0.5 0.03"},
    {"adventure_start", "--scene exp1", "wait-scene exp1 10\nwait-until @Car 5\n", "Start Hint", "@Car", 4, 6,
     "0.95 0.5"},
};

// The lines of one place: not shown before its delay, shown soon after, dumped, and gone
// one frame after a finger goes down.
std::string Visit(const Place& p) {
  const std::string hint = std::string("\"") + p.hint + "\"", hand = std::string("\"") + p.hint + "/Hand\"";
  return std::string(p.reach) + "wait " + std::to_string(p.delay - 0.3) + "\n" +  //
         "expect " + hint + " HintHand.m_State == Waiting\n" +                     //
         "expect " + hand + " active == false\n" +                                 //
         "wait-until " + hand + " 2\n" +                                           //
         "expect " + hint + " HintHand.m_State == Showing\n" +                     //
         "dump " + p.name + ".json\n" +                                            //
         "down " + p.touch + "\n" +                                                //
         "expect " + hint + " HintHand.m_State == Waiting\n" +                     //
         "expect " + hand + " active == false\n" +                                 //
         "up\n";
}

class HintsScenario : public test::GameRun {
 protected:
  HintsScenario() : GameRun(TOYCAR_BUILD_DIR "/hints_scenario_out", "") {}
};

bool Matches(const std::string& path, const Json& object, const std::string& target) {
  if (target[0] == '@') return Component(object, target.substr(1)) != nullptr;
  return path == target || (path.size() > target.size() && path.compare(path.size() - target.size(), target.size(), target) == 0 &&
                            path[path.size() - target.size() - 1] == '/');
}

TEST_F(HintsScenario, EachPlaceShowsItsHintAfterItsDelayBesideItsTargetUntilAFingerGoesDown) {
  // One run per set of options, visiting its places in table order.
  std::vector<std::pair<std::string, std::string>> runs;
  for (const Place& p : kPlaces) {
    if (runs.empty() || runs.back().first != p.options) runs.push_back({p.options, ""});
    runs.back().second += Visit(p);
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::string script = dir_ + "/run" + std::to_string(i) + ".script";
    std::ofstream(script) << runs[i].second << "quit\n";
    ASSERT_EQ(Play(script, "--seed 5 --lang en " + runs[i].first), 0) << runs[i].first << ": " << errors_;
  }

  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.name);
    const Json dump = Json::parse(ReadAll(dir_ + "/" + p.name + ".json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    const auto objects = ByPath(dump);
    ASSERT_TRUE(objects.count(p.hint));
    const Json* hand = Component(*objects.at(p.hint), "HintHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_GE((*hand)["m_Idle"].get<double>(), p.delay - 1e-3);
    ASSERT_TRUE((*hand)["m_Target"].is_string()) << "it points at nothing";
    const std::string target = (*hand)["m_Target"];
    ASSERT_TRUE(objects.count(target)) << target;
    EXPECT_TRUE(Matches(target, *objects.at(target), p.target)) << "it points at " << target;
    const Json& at = (*objects.at(target))["position"];
    const Json& tip = (*hand)["m_Point"];
    EXPECT_LE(std::hypot(tip[0].get<double>() - at[0].get<double>(), tip[1].get<double>() - at[1].get<double>()), p.near)
        << "the fingertip rests at " << tip << ", the target is at " << at;
    EXPECT_TRUE((*objects.at(std::string(p.hint) + "/Hand"))["activeInHierarchy"].get<bool>());
  }
}

}  // namespace
