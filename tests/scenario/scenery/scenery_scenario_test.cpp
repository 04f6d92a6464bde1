// The adventures driven the way a small child drives them, one finger held right of
// the car, headless against the baked content: the scenery answers on the way.
#include <functional>
#include <set>

#include "tests/scenario/game_run.h"

namespace {

using test::ReadAll;

class SceneryScenario : public test::GameRun {
 protected:
  SceneryScenario() : GameRun(TOYCAR_BUILD_DIR "/scenery_scenario_out", TOYCAR_TEST_DIR "/scenario/scenery/scripts/") {}

  // Names of the objects that carry a component of `type`, in a dump of the scene tree.
  static std::set<std::string> With(const nlohmann::json& dump, const std::string& type) {
    std::set<std::string> names;
    for (const auto& scene : dump["scenes"])
      for (const auto& object : scene["objects"])
        for (const auto& component : object["components"])
          if (component["type"] == type) names.insert(object["path"].get<std::string>());
    return names;
  }
};

TEST_F(SceneryScenario, AFingerHeldRightOfTheCarSetsTheFirstAdventureAnswering) {
  ASSERT_EQ(GameRun::Play("exp1_scenery.script", "--seed 11 --lang en --scene exp1"), 0) << errors_;
  EXPECT_EQ(errors_.find("[error]"), std::string::npos) << errors_;
  EXPECT_EQ(errors_.find("[warning]"), std::string::npos) << errors_;

  const auto scene = nlohmann::json::parse(ReadAll(TOYCAR_BUILD_DIR "/content/scenes/exp1.json"));
  size_t authored = 0;
  std::function<void(const nlohmann::json&)> count = [&](const nlohmann::json& o) {
    if (o.value("template", "") == "Prefabs/Scenery/Coin") ++authored;
    for (const auto& child : o.value("children", nlohmann::json::array())) count(child);
  };
  for (const auto& o : scene["objects"]) count(o);
  ASSERT_GT(authored, 10u);

  const auto dump = nlohmann::json::parse(ReadAll(dir_ + "/past_the_props.json"), nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  const size_t left = With(dump, "Coin").size();
  EXPECT_LE(left + authored / 2, authored) << "at least half of the " << authored << " coins were eaten, " << left
                                           << " are left";
  EXPECT_FALSE(With(dump, "Windmill").empty()) << "the dump holds the scenery";

  // The car rolled into the boxes and the bones on its way (a box in a stack may only be
  // pushed by its neighbour).
  size_t boxes = 0, knocked = 0;
  for (const auto& s : dump["scenes"])
    for (const auto& object : s["objects"])
      for (const auto& component : object["components"]) {
        if (component["type"] != "Box") continue;
        const bool met = component["fields"]["m_Knocks"].get<int>() > 0;
        if (component["fields"]["_IsBox"].get<bool>()) {
          ++boxes;
          knocked += met ? 1 : 0;
        } else {
          EXPECT_TRUE(met) << object["path"] << " was never met";
        }
      }
  EXPECT_GE(boxes, 3u);
  EXPECT_GE(knocked * 4, boxes * 3) << knocked << " of " << boxes << " boxes were met";
}

}  // namespace
