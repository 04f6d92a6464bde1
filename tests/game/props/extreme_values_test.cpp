// Numbers from content far outside what a prop can use, one table per family of props.
// Each table is one scene: the content check reports every value with its file, object and
// field, and a run of the same scene holds each value at the nearer end of its range with
// one warning, or leaves the prop still with a warning where a held value cannot help.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/scene_manager.h"
#include "engine/content/validate.h"
#include "engine/core/registry.h"
#include "game/props/water.h"
#include "game/props/water_bake.h"
#include "tests/game/props/memory_source.h"
#include "tests/game/props/water_fixture.h"

namespace test {
namespace {

using nlohmann::json;

struct Extreme {
  const char* type;
  json fields;        // the settings of the prop, extreme ones among them
  const char* field;  // the field whose fault is checked
  json held;          // what the prop holds at run time
  const char* fault;  // what the content check says about the object
  const char* still = nullptr;  // the warning of a prop that stays still at run time; none: it runs clamped
  json children = json::array();
};

// A water body as the content bake builds it, with `fields` put over its settings afterwards:
// the stored geometry is what sound settings build, the numbers are what a broken file says.
json BakedWater(const std::string& name, const json& fields) {
  json node = {{"name", name},
               {"components", json::array({json{{"type", "MeshFilter"}}, json{{"type", "MeshRenderer"}},
                                           json{{"type", "Water"}, {"_Size", {10, 3}}, {"_EdgeCount", 100},
                                                {"_IdleWaveNum", 2}, {"_IdleWaveForce", 0.1}, {"_IdleWavesSpeed", 8}}})}};
  game::WaterBake bake = game::BakeWater(node, [](const std::string&) { return std::optional<json>(); });
  EXPECT_EQ(bake.bodies, 1) << (bake.faults.empty() ? "" : bake.faults.front());
  for (json& c : bake.doc["components"])
    if (c["type"] == "Water") c.update(fields);
  return bake.doc;
}

class ExtremeValues : public WaterFixture {
 protected:
  // Checks the whole table in one scene: first with the content check, then in a run.
  void Check(const std::vector<Extreme>& table) {
    json objects = json::array({json{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                                     {"components", json::array({json{{"type", "Camera"}}})}}});
    std::vector<std::string> names;
    for (size_t i = 0; i < table.size(); ++i) {
      const Extreme& row = table[i];
      const std::string name = std::string(row.type) + " " + std::to_string(i);
      names.push_back(name);
      json node;
      if (std::string(row.type) == "Water") {
        node = BakedWater(name, row.fields);
      } else {
        json component = row.fields;
        component["type"] = row.type;
        node = {{"name", name}, {"components", json::array({component})}, {"children", row.children}};
      }
      node["position"] = {20.0 * static_cast<double>(i), 0};
      objects.push_back(node);
    }
    const std::string scene = json{{"scene", "extreme"}, {"objects", objects}}.dump();

    // The content check.
    const std::filesystem::path content = dataDir / "content";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes/extreme.json") << scene;
    std::vector<engine::ContentError> errors = engine::Content::Validate(content.string());
    for (size_t i = 0; i < table.size(); ++i) {
      bool reported = false;
      for (const auto& e : errors)
        reported |= e.file == "scenes/extreme.json" && e.objectPath == names[i] &&
                    e.message.find(table[i].fault) != std::string::npos;
      EXPECT_TRUE(reported) << names[i] << " " << table[i].field << ": no fault \"" << table[i].fault << "\"";
    }

    // A run of the same scene.
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/fixtures/game");
    auto source = std::make_shared<MemorySource>();
    source->files["scenes/extreme.json"] = scene;
    engine::Resources::AddSource(source);
    ASSERT_NE(engine::SceneManager::Get().LoadSceneNow("extreme"), nullptr);
    RunFor(2);
    for (size_t i = 0; i < table.size(); ++i) {
      const Extreme& row = table[i];
      SCOPED_TRACE(names[i] + " " + row.field);
      engine::GameObject* o = engine::GameObject::Find(names[i]);
      ASSERT_NE(o, nullptr);
      const engine::TypeInfo* type = engine::Registry::Instance().Find(row.type);
      engine::Component* prop = nullptr;
      for (auto& c : o->components())
        if (engine::Registry::Instance().Find(typeid(*c)) == type) prop = c.get();
      ASSERT_NE(prop, nullptr);
      EXPECT_EQ(type->FindField(row.field)->write(*prop), row.held);
      int warnings = 0;
      for (const std::string& line : log)
        warnings += line.rfind("warning", 0) == 0 && line.find(names[i] + ": " + row.type + "." + row.field + ":") !=
                                                         std::string::npos;
      const bool outOfRange = row.fields.contains(row.field) && row.fields[row.field] != row.held;
      EXPECT_EQ(warnings, outOfRange ? 1 : 0);
      if (row.still) {
        EXPECT_TRUE(Logged(row.still)) << "no warning \"" << row.still << "\"";
      }
      if (auto* water = o->GetComponent<game::Water>()) {
        EXPECT_EQ(water->m_Inert, row.still != nullptr);
        for (float y : water->nodeYs_) ASSERT_TRUE(std::isfinite(y));
      }
    }
  }
};

TEST_F(ExtremeValues, Water) {
  Check({
      {"Water", {{"_IdleWaveNum", 214748365}}, "_IdleWaveNum", 64,
       "Water._IdleWaveNum: the number 214748365 is outside 0 to 64 (held at 64)"},
      {"Water", {{"_EdgeCount", 2147483647}}, "_EdgeCount", 20000, "Water._EdgeCount: the number 2147483647 is outside",
       "stays still: stored arrays of 101 nodes, the settings ask for 20001"},
      {"Water", {{"_Tension", 50}, {"_Spread", 5}}, "_Tension", 1.0, "Water._Tension: the number 50 is outside 0 to 1",
       "make a ripple grow without end"},
      {"Water", {{"_Tension", 0.2}, {"_Damping", 0}}, "_Damping", 0.0,
       "Water: _Tension 0.2, _Damping 0 and _Spread 0.05 make a ripple grow without end", "stays still: _Tension 0.2"},
      {"Water", {{"_MaxActiveNodes", -5}}, "_MaxActiveNodes", 1, "Water._MaxActiveNodes: the number -5 is outside"},
      {"Water", {{"_IdleWavesSpeed", 1e30}}, "_IdleWavesSpeed", 1000.0, "Water._IdleWavesSpeed: the number 1e+30"},
      {"FloatingObject", {{"_Density", -3}}, "_Density", 0.0, "FloatingObject._Density: the number -3 is outside 0"},
      {"FloatingObject", {{"_Size", {1e9, 1}}}, "_Size", json::array({100.0, 1.0}), "FloatingObject._Size: the number"},
  });
}

TEST_F(ExtremeValues, Carriers) {
  const json landings = json::array({json{{"name", "Deck"}}, json{{"name", "Left"}}, json{{"name", "Right"}}});
  Check({
      {"RocketPickup", {{"_Rate", 1e5}}, "_Rate", 3.0, "RocketPickup._Rate: the number 100000 is outside 0 to 3"},
      {"Booster", {{"_Force", 1e4}}, "_Force", 3.0, "Booster._Force: the number 10000 is outside 0 to 3"},
      {"Booster", {{"_Force", -2}}, "_Force", 0.0, "Booster._Force: the number -2 is outside"},
      {"Boat", {{"_MinX", -1e12}, {"_MaxX", 10}}, "_MinX", -100000.0, "Boat._MinX: the number -1e+12 is outside -100000 to 100000"},
      {"Boat",
       {{"_MinX", 5}, {"_MaxX", 5}, {"_ExitTri", "Boat 4/Deck"}, {"_Left", "Boat 4/Left"}, {"_Right", "Boat 4/Right"}},
       "_MaxX", 5.0, "Boat: _MinX and _MaxX are both 5", "stays moored", landings},
  });
}

TEST_F(ExtremeValues, Machines) {
  Check({
      {"Springboard", {{"_UpMass", 1e12}}, "_UpMass", 100000.0, "Springboard._UpMass: the number 1e+12"},
      {"Springboard", {{"_AddForce", {3e9, -1e9}}}, "_AddForce", json::array({100000.0, -100000.0}),
       "Springboard._AddForce: the number 3e+09 is outside -100000 to 100000"},
      {"Lift", {{"_UpPos", {0, 1e7, 0}}}, "_UpPos", json::array({0.0, 1000.0, 0.0}), "Lift._UpPos: the number 1e+07"},
      {"CanalLock", {{"_DoorUpPos", -1e30}}, "_DoorUpPos", -1000.0, "CanalLock._DoorUpPos: the number -1e+30"},
      {"CanalLock", {{"_WaterUpPos", 4000}}, "_WaterUpPos", 1000.0, "CanalLock._WaterUpPos: the number 4000"},
  });
}

TEST_F(ExtremeValues, Scenery) {
  Check({
      {"Bubble", {{"_Delay", 1e9}}, "_Delay", 60.0, "Bubble._Delay: the number 1e+09 is outside 0 to 60"},
      {"Bubble", {{"_Delay", -1}}, "_Delay", 0.0, "Bubble._Delay: the number -1 is outside"},
      {"DriftingCloud", {{"_MaxSpeed", 1e20}}, "_MaxSpeed", 100.0, "DriftingCloud._MaxSpeed: the number 1e+20"},
      {"DriftingCloud", {{"_MoveWidth", -40}}, "_MoveWidth", 0.0, "DriftingCloud._MoveWidth: the number -40"},
      {"Fish", {{"_MaxRange", {1e9, 2}}}, "_MaxRange", json::array({1000.0, 2.0}), "Fish._MaxRange: the number"},
  });
}

}  // namespace
}  // namespace test
