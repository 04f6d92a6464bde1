// The references a prop cannot work without: each one missing, or pointing at an object
// without the component it needs, is a content fault naming the prop and the field, and
// leaves the prop disabled, so that it never takes the car it could not hand back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/loader.h"
#include "engine/core/registry.h"
#include "tests/game/game_fixture.h"

namespace test {
namespace {

using nlohmann::json;

// Every prop type and the references it needs; a prop type not listed needs none.
const std::map<std::string, std::vector<std::string>> kNeeds = {
    {"Boat", {"_ExitTri", "_Left", "_Right"}},
    {"MagnetTrack", {"_ExitTri"}},
    {"MagnetTrackTwoExits", {"_ExitTri", "_ExitTri2"}},
    {"PipeEntrance", {"_Water"}},
    {"PipeExit", {"_Water"}},
    {"Lift", {"_Move", "_Left", "_Right"}},
    {"TippingPlank", {"_LeftTri"}},
    {"Springboard", {"_EnterTri", "_Bottom", "_Bridge"}},
    {"Seesaw", {"_EnterTri", "_Ball", "_Body"}},
    {"CanalLock", {"_Water", "_UpTri", "_DownTri", "_Doors", "_WaterTri"}},
    {"DoubleDoor", {"_LeftJoint", "_RightJoint"}},
    {"LoopRoad",
     {"_Pole", "_Road", "_EnterTrigger", "_PoleModeTriLeft", "_PoleModeTriRight", "_ExitTriLeft", "_ExitTriRight",
      "_PreEnterTriLeft", "_PreEnterTriRight"}},
    {"Mushroom", {"_Land"}},
    {"Dandelion", {"_EnterTri"}},
    {"Coin", {"_Money"}},
    {"Curtain", {"_Alpha"}},
    {"Tether", {"_Tethers"}},
    {"BallTether", {"_Tethers"}},
    {"ConveyorBelt", {"_ExitTri"}},
    {"RopeBridge", {"_PlankArt"}},
    {"WindFan", {"_Wind"}},
};

// Props that need nothing: they must load without a fault.
const std::vector<std::string> kFree = {"RocketPickup", "Booster", "Balloon", "Box", "Firework", "Windmill", "Updraft",
                                        "Fish", "ChildFish", "DriftingCloud", "Bubble", "Water", "FloatingObject",
                                        "WaterDetector", "IceSlide", "Trampoline", "LowGravityZone"};

class PropReferences : public GameFixture {
 protected:
  // A template of one object per type, each prop with `fields` and nothing else.
  std::unique_ptr<engine::GameObject> Load(const std::vector<std::pair<std::string, json>>& props,
                                           std::vector<engine::ContentError>& errors) {
    json children = json::array({json{{"name", "Plain"}}});
    for (const auto& [type, fields] : props) {
      json component = fields;
      component["type"] = type;
      children.push_back({{"name", type}, {"components", json::array({component})}});
    }
    return engine::Content::LoadTemplate("resources/Props.json", {{"name", "Props"}, {"children", children}}, errors);
  }

  static bool Reported(const std::vector<engine::ContentError>& errors, const std::string& object,
                       const std::string& text) {
    return std::any_of(errors.begin(), errors.end(), [&](const engine::ContentError& e) {
      return e.file == "resources/Props.json" && e.objectPath == "Props/" + object &&
             e.message.find(text) != std::string::npos;
    });
  }

  static engine::Behaviour* Prop(engine::GameObject& root, const std::string& type) {
    engine::Transform* t = root.transform().Find(type);
    return t ? dynamic_cast<engine::Behaviour*>(t->gameObject()->components().front().get()) : nullptr;
  }
};

TEST_F(PropReferences, EveryPropWithoutEachNeededReferenceIsReportedAndDisabled) {
  std::vector<std::pair<std::string, json>> props;
  for (const auto& [type, needs] : kNeeds) props.push_back({type, json::object()});
  for (const std::string& type : kFree) props.push_back({type, json::object()});
  std::vector<engine::ContentError> errors;
  auto root = Load(props, errors);
  ASSERT_NE(root, nullptr);

  for (const auto& [type, needs] : kNeeds) {
    SCOPED_TRACE(type);
    for (const std::string& field : needs)
      EXPECT_TRUE(Reported(errors, type, type + "." + field + ": not set")) << field;
    engine::Behaviour* prop = Prop(*root, type);
    ASSERT_NE(prop, nullptr);
    EXPECT_FALSE(prop->enabled());
  }
  for (const std::string& type : kFree) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(Reported(errors, type, "")) << "a prop that needs nothing is reported";
    engine::Behaviour* prop = Prop(*root, type);
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->enabled());
  }
  // One fault for each missing reference, and no more.
  size_t expected = 0;
  for (const auto& [type, needs] : kNeeds) expected += needs.size();
  EXPECT_EQ(errors.size(), expected);
}

// What each type declares is what the table says, so neither can drift from the other.
TEST_F(PropReferences, TheTableIsWhatThePropsDeclare) {
  for (const engine::TypeInfo* type : engine::Registry::Instance().All()) {
    if (type->needs.empty()) continue;
    auto listed = kNeeds.find(type->name);
    ASSERT_NE(listed, kNeeds.end()) << type->name << " needs references the table lacks";
    EXPECT_EQ(type->needs, listed->second) << type->name;
  }
}

// A reference set, but to an object without the component the field wants, reads as unset.
TEST_F(PropReferences, AReferenceToTheWrongKindOfObjectIsReportedAndDisabled) {
  struct WrongKind {
    const char* type;
    const char* field;
    json fields;
  };
  const std::vector<WrongKind> table = {
      {"DoubleDoor", "_LeftJoint", {{"_LeftJoint", "Plain"}, {"_RightJoint", "Plain"}}},
      {"PipeEntrance", "_Water", {{"_Water", "Plain"}}},
      {"PipeExit", "_Water", {{"_Water", "Plain"}}},
  };
  std::vector<std::pair<std::string, json>> props;
  for (const WrongKind& row : table) props.push_back({row.type, row.fields});
  std::vector<engine::ContentError> errors;
  auto root = Load(props, errors);
  ASSERT_NE(root, nullptr);
  for (const WrongKind& row : table) {
    SCOPED_TRACE(row.type);
    EXPECT_TRUE(Reported(errors, row.type,
                         std::string(row.type) + "." + row.field + ": the object \"Props/Plain\" has no component"));
    EXPECT_TRUE(Reported(errors, row.type, std::string(row.type) + "." + row.field + ": not set"));
    EXPECT_FALSE(Prop(*root, row.type)->enabled());
  }
}

}  // namespace
}  // namespace test
