// The harbour adventure played by the real game headless, from the adventure choice to the
// garage, by one finger held right of the car and now and then lifted: every body makes it,
// and the props on the way take the car over as they should.
#include <functional>
#include <string>
#include <vector>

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

// Every object of a dump, depth first.
void EachObject(const nlohmann::json& dump, const std::function<void(const nlohmann::json&)>& visit) {
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objects) {
    for (const auto& o : objects) {
      visit(o);
      if (o.contains("children")) walk(o["children"]);
    }
  };
  for (const auto& scene : dump["scenes"]) walk(scene["objects"]);
}

bool Has(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return true;
  return false;
}

// The car's object in a dump, or null.
nlohmann::json CarIn(const nlohmann::json& dump) {
  nlohmann::json car;
  EachObject(dump, [&](const nlohmann::json& o) {
    if (car.is_null() && Has(o, "Car")) car = o;
  });
  return car;
}

// Names of the coins still in a dump.
std::vector<std::string> CoinsLeft(const nlohmann::json& dump) {
  std::vector<std::string> names;
  EachObject(dump, [&](const nlohmann::json& o) {
    if (Has(o, "Coin")) {
      const std::string path = o["path"];
      names.push_back(path.substr(path.rfind('/') + 1));
    }
  });
  return names;
}

nlohmann::json Parse(const std::string& file) { return nlohmann::json::parse(ReadAll(file), nullptr, false); }

TEST_F(Exp2Scenario, EveryBodyIsDrivenFromTheChoiceToTheGarageByOneFingerWithAHintWhenBraked) {
  const auto level = Parse(TOYCAR_BUILD_DIR "/content/scenes/exp2.json");
  ASSERT_FALSE(level.is_discarded());
  std::vector<std::string> authored;  // names of the coins as the harbour is built
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& o) {
    if (o.value("template", "") == "Prefabs/Scenery/Coin") authored.push_back(o["name"]);
    for (const auto& child : o.value("children", nlohmann::json::array())) collect(child);
  };
  for (const auto& o : level["objects"]) collect(o);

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

    // Given back braked by the bubble under the held finger, the car had the hand tapping right of it.
    const auto braked = Parse(dir_ + "/braked.json");
    ASSERT_FALSE(braked.is_discarded());
    const auto brakedCar = CarIn(braked);
    nlohmann::json hint;
    EachObject(braked, [&](const nlohmann::json& o) {
      if (o["path"] == "Brake Hint") hint = o;
    });
    ASSERT_FALSE(hint.is_null());
    for (const auto& c : brakedCar["components"]) {
      if (c["type"] == "Car") {
        EXPECT_EQ(c["fields"]["m_DriveState"], "Brake");
      }
    }
    for (const auto& c : hint["components"])
      if (c["type"] == "HintHand") {
        EXPECT_EQ(c["fields"]["m_State"], "Showing");
        EXPECT_EQ(c["fields"]["m_Target"], brakedCar["path"]);
        EXPECT_GT(c["fields"]["m_Point"][0].get<double>(), brakedCar["position"][0].get<double>() + 1);
      }

    // The up-draft took hold of the car on the flat quay and let it go higher up.
    const auto in = Parse(dir_ + "/updraft_in.json"), out = Parse(dir_ + "/updraft_out.json");
    ASSERT_FALSE(in.is_discarded() || out.is_discarded());
    const float before = CarIn(in)["position"][1], after = CarIn(out)["position"][1];
    EXPECT_GT(after, before + 1.0f) << "lifted from " << before << " to " << after;

    // A bubble took the car: the car hangs in it as its one child.
    const auto bubble = Parse(dir_ + "/bubble.json");
    ASSERT_FALSE(bubble.is_discarded());
    const std::string carried = CarIn(bubble)["path"];
    const std::string holder = carried.substr(0, carried.rfind('/'));
    bool holderIsBubble = false;
    size_t children = 0;
    EachObject(bubble, [&](const nlohmann::json& o) {
      const std::string path = o["path"];
      if (path == holder) holderIsBubble = Has(o, "Bubble");
      if (path.rfind(holder + "/", 0) == 0 && path.find('/', holder.size() + 1) == std::string::npos) ++children;
    });
    EXPECT_TRUE(holderIsBubble) << "the car is at " << carried;
    EXPECT_EQ(children, 1u) << "a bubble holds nothing but the car";

    // Coins were eaten along the way, among them one high over the creek that only a car
    // floating in a bubble reaches.
    const auto end = Parse(dir_ + "/past_the_props.json");
    ASSERT_FALSE(end.is_discarded());
    const std::vector<std::string> left = CoinsLeft(end);
    EXPECT_LE(left.size() * 2, authored.size()) << "at least half of the " << authored.size() << " coins were eaten, "
                                                << left.size() << " are left";
    size_t rideCoins = 0, rideCoinsLeft = 0;
    for (const std::string& name : authored) rideCoins += name.rfind("Bubble Ride Coin", 0) == 0;
    for (const std::string& name : left) rideCoinsLeft += name.rfind("Bubble Ride Coin", 0) == 0;
    ASSERT_GT(rideCoins, 0u);
    EXPECT_LT(rideCoinsLeft, rideCoins) << "no coin over the creek was eaten";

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
