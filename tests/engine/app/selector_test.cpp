// Object selectors and values on a scene built in code.
#include <gtest/gtest.h>

#include "engine/app/object_values.h"
#include "engine/app/selector.h"
#include "tests/engine/app/test_scene.h"

namespace {

class Selectors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::RegisterTestComponents(); }
  Selectors() { test::BuildTitleScene(); }
  // Folds the three outcomes into one string so the tables can compare text: the path of the
  // object found, "parse error: " with the reason, or "none: " with the reason when the selector
  // is well formed but leads to no object.
  std::string Select(const std::string& text) {
    std::string error;
    auto selector = engine::ObjectSelector::Parse(text, error);
    if (!selector) return "parse error: " + error;
    engine::GameObject* o = selector->Resolve(engine, error);
    return o ? o->Path() : "none: " + error;
  }
  engine::Engine engine;
};

// Matches are numbered from 0 in the order the scene was built: Play, Garage, Big Shop. Without a
// # the first one is taken. A field after the dot is followed as a reference, and a number after
// that picks a list element, so @Wheel._Spokes.1 goes from the wheel to Spoke B.
TEST_F(Selectors, PathsTypesFiltersIndicesAndReferences) {
  struct Case {
    const char* selector;
    const char* path;
  };
  const Case cases[] = {
      {"UI Root/Play", "UI Root/Play"},
      {"UI Root/Big Shop", "UI Root/Big Shop"},
      {"Hidden", "Hidden"},  // inactive objects are found too
      {"@TapButton", "UI Root/Play"},
      {"@TapButton#1", "UI Root/Garage"},
      {"@TapButton#2", "UI Root/Big Shop"},  // a subtype counts
      {"@BigButton", "UI Root/Big Shop"},
      {"@TapButton[_ID=2]", "UI Root/Garage"},
      {"@TapButton[_ID=3][taps=0]", "UI Root/Big Shop"},
      {"@Wheel[m_State=Carry]", "Car Body/Wheel L"},  // enums by name
      {"@Wheel._Body", "Car Body"},
      {"@Camera", "Main Camera"},
      {"@Wheel._Spokes.0", "Car Body/Wheel L/Spoke A"},  // an element of a list of references
      {"@Wheel._Spokes.1", "Car Body/Wheel L/Spoke B"},
      {"@Wheel#0._Spokes.1", "Car Body/Wheel L/Spoke B"},
  };
  for (const Case& c : cases) EXPECT_EQ(Select(c.selector), c.path) << c.selector;
}

// The wheel's spoke list has three elements, the last of them null. So .2 is within the list but
// points at nothing, while .3 is past its end, and the two must give different reasons.
TEST_F(Selectors, FailuresSayWhy) {
  struct Case {
    const char* selector;
    const char* reason;
  };
  const Case cases[] = {
      {"UI Root/Missing", "no object \"UI Root/Missing\""},
      {"@TapButton#3", "no object matches @TapButton#3 (3 matches)"},
      {"@TapButton[_ID=9]", "(0 matches)"},
      {"@Wheel[m_State=Fitted]", "(0 matches)"},
      {"@Unknown", "no registered component type \"Unknown\""},
      {"@TapButton[_Nope=1]", "TapButton has no field \"_Nope\""},
      {"@TapButton._Body", "has no field \"_Body\""},
      {"@", "a type name must follow @"},
      {"@TapButton[_ID]", "a filter is written [field=value]"},
      {"@TapButton#", "# must be followed by a match number"},
      {"@TapButton!", "unexpected \"!\""},
      {"@Wheel._Spokes.2", "points at nothing"},
      {"@Wheel._Spokes.3", "holds 3 element(s)"},
      {"@Wheel._Body.0", "is not a list"},
      {"@Wheel._Spokes", "is not a reference"},
      {"@Wheel.0", "a list number follows a field name only"},
      {"@Wheel._Spokes.1.0", "a list number follows a field name only"},
  };
  for (const Case& c : cases) {
    std::string result = Select(c.selector);
    // Searches inside the text, so it doesn't matter whether the reason came from parsing or from
    // resolving.
    EXPECT_NE(result.find(c.reason), std::string::npos) << c.selector << " gave: " << result;
  }
}

TEST_F(Selectors, ObjectValuesForExpectations) {
  engine::GameObject* play = engine::FindObjectByPath(engine, "UI Root/Play");
  ASSERT_TRUE(play);
  // Set as 270 but expected to read back as -90 in the table, which pins rotation to the signed
  // form of the angle.
  play->transform().SetEulerAngles({0, 0, 270});
  struct Case {
    const char* field;
    const char* op;
    const char* value;
    bool holds;
  };
  // Values are written as script text and compared by the type of the field: numbers, booleans,
  // names or a whole colour as a list. Renderer.enabled is answered by Play's SpriteRenderer, so a
  // base type name works here too.
  const Case cases[] = {
      {"position.x", "==", "-4", true},   {"position.x", "<", "-3.5", true},  {"position.y", ">=", "0", true},
      {"rotation", "==", "-90", true},    {"scale.x", "==", "1", true},       {"active", "==", "true", true},
      {"tag", "==", "Untagged", true},    {"layer", "==", "Default", true},   {"TapButton._ID", "==", "1", true},
      {"TapButton._ID", "!=", "1", false}, {"TapButton.taps", "<=", "0", true},
      {"SpriteRenderer.color.a", "==", "1", true}, {"SpriteRenderer.color", "==", "[1,1,1,1]", true},
      {"SpriteRenderer.sortingLayerName", "==", "Default", true}, {"Renderer.enabled", "==", "true", true},
  };
  for (const Case& c : cases) {
    nlohmann::json value;
    std::string error;
    ASSERT_TRUE(engine::ReadObjectValue(*play, c.field, value, error)) << c.field << ": " << error;
    bool holds = false;
    // The return value says whether the comparison could be made, and holds says how it came out.
    // The row with != 1 needs both: the call succeeds and holds is false.
    ASSERT_TRUE(engine::CompareValue(value, c.op, c.value, holds, error)) << c.field << ": " << error;
    EXPECT_EQ(holds, c.holds) << c.field << " " << c.op << " " << c.value << " (value " << value.dump() << ")";
  }
  nlohmann::json value;
  std::string error;
  // Play has no Wheel, so a type that is registered but not on this object must be reported as
  // such.
  EXPECT_FALSE(engine::ReadObjectValue(*play, "Wheel.m_State", value, error));
  EXPECT_NE(error.find("has no Wheel component"), std::string::npos);
  bool holds;
  ASSERT_TRUE(engine::ReadObjectValue(*play, "TapButton._ID", value, error));
  // An operator that does not exist, and then a word compared with a number, must be refused
  // outright and not answered with a plain "does not hold".
  EXPECT_FALSE(engine::CompareValue(value, "=~", "1", holds, error));
  EXPECT_FALSE(engine::CompareValue(value, "==", "one", holds, error));
}

TEST_F(Selectors, TheDumpListsEveryObjectWithItsComponentsAndFields) {
  nlohmann::json dump = engine::DumpScenes(engine);
  EXPECT_EQ(dump["activeScene"], "Untitled");
  // Points into dump, so dump must stay alive and unchanged while it is used.
  const nlohmann::json* wheel = nullptr;
  for (auto& scene : dump["scenes"])
    for (auto& o : scene["objects"])
      if (o["path"] == "Car Body/Wheel L") wheel = &o;
  ASSERT_TRUE(wheel);
  // The wheel is given no position of its own, so these are the car body's coordinates, which
  // shows that the dump writes world positions. The parentheses keep the commas in the braces from
  // splitting the macro's arguments.
  EXPECT_EQ((*wheel)["position"], (nlohmann::json{1.0, -3.0, 0.0}));
  // A single entry means that the transform is not listed as a component.
  ASSERT_EQ((*wheel)["components"].size(), 1u);
  EXPECT_EQ((*wheel)["components"][0]["type"], "Wheel");
  // Enums are dumped by name and references by the path of their object, the same forms that
  // selectors take.
  EXPECT_EQ((*wheel)["components"][0]["fields"]["m_State"], "Carry");
  EXPECT_EQ((*wheel)["components"][0]["fields"]["_Body"], "Car Body");
  EXPECT_EQ((*wheel)["components"][0]["fields"]["enabled"], true);
}

}  // namespace
