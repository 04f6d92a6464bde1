/*
 * Runs small JSON scenes through BakeWater and checks the document, the count of built bodies and
 * the faults that come back. One scene serves most tests: a pool made from a template with its own
 * settings, and a moat written out in place. The baked result is compared with water built live,
 * baked a second time, loaded and run as a scene, and written to disk for the content check. The
 * last tests feed in settings that must be refused and compare the wording of the faults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/scene_manager.h"
#include "engine/content/validate.h"
#include "engine/render/mesh_renderer.h"
#include "game/props/water_bake.h"
#include "tests/game/props/memory_source.h"
#include "tests/game/props/water_fixture.h"

namespace test {
namespace {

using game::Water;
using nlohmann::json;

// The pool overrides the size, the edge count and the sorting order given here; the idle wave
// settings and the splash sound have to come through from this template.
const json kTemplate = json::parse(R"({ "name": "Water", "tag": "Water",
  "components": [
    {"type": "MeshFilter"},
    {"type": "MeshRenderer", "sortingOrder": 60},
    {"type": "Water", "_Size": [10, 3], "_EdgeCount": 100, "_IdleWaveNum": 2, "_IdleWaveForce": 0.004,
     "_IdleWavesSpeed": 10, "_SplashAudio": "Audios/water_splash"} ] })");

// Harbour is objects[1] and Moat objects[2], and the tests reach them by these indexes. The moat's
// child named Trigger stands for a column left by an earlier bake, while Reeds is an ordinary
// child.
const json kScene = json::parse(R"({ "scene": "pond", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}] },
  { "name": "Harbour", "children": [
    { "template": "Prefabs/Props/Water", "name": "Pool", "position": [4, -1],
      "set": { "": { "Water._Size": [6, 2], "Water._EdgeCount": 30, "Water._Shape": "BottomEllipse",
                     "MeshRenderer.sortingOrder": 70 } } } ] },
  { "name": "Moat", "components": [ {"type": "Water", "_Type": "Animation", "_Size": [8, 1], "_EdgeCount": 16} ],
    "children": [ { "name": "Trigger" }, { "name": "Reeds" } ] } ] })");

// Stands in for the template files: one name is known, and any other gives nullopt.
game::TemplateSource Templates() {
  return [](const std::string& name) -> std::optional<json> {
    if (name == "Prefabs/Props/Water") return kTemplate;
    return std::nullopt;
  };
}

// Returns the first component of that type, or null if there is none. The pointer leads into
// `node`, so the document must outlive it. `node` must have a "components" list, because reading a
// missing key of a const json is not allowed.
const json* Component(const json& node, const std::string& type) {
  for (const json& c : node["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

class WaterBakeTest : public WaterFixture {};

TEST_F(WaterBakeTest, ACopyOfTheTemplateIsBuiltWithItsOwnSettings) {
  game::WaterBake bake = game::BakeWater(kScene, Templates());
  EXPECT_TRUE(bake.faults.empty());
  ASSERT_EQ(bake.bodies, 2);
  // The checks below show the template merged in: its tag is there, the scene's own name and
  // position win, and neither "template" nor "set" is left behind.
  const json& pool = bake.doc["objects"][1]["children"][0];
  EXPECT_FALSE(pool.contains("template"));
  EXPECT_FALSE(pool.contains("set"));
  EXPECT_EQ(pool["name"], "Pool");
  EXPECT_EQ(pool["tag"], "Water");
  EXPECT_EQ(pool["position"], json::parse("[4, -1]"));
  const json& water = *Component(pool, "Water");
  EXPECT_EQ(water["_EdgeCount"], 30);
  EXPECT_EQ(water["_SplashAudio"], "Audios/water_splash");  // settings kept as written
  // 30 segments have 31 nodes, one more than the segments, and two vertices for each node make 62.
  EXPECT_EQ(water["_NodeXs"].size(), 31u);
  EXPECT_EQ(water["_Vectors"].size(), 62u);
  EXPECT_EQ((*Component(pool, "MeshRenderer"))["sortingOrder"], 70);
  EXPECT_EQ((*Component(pool, "MeshFilter"))["mesh"]["vertices"].size(), 62u);
  // Neither the template nor the scene lists this collider, so the bake adds it in the size of the
  // water.
  EXPECT_EQ((*Component(pool, "BoxCollider2D"))["size"], json::parse("[6.0, 2.0]"));
  // One child for each of the 30 segments.
  EXPECT_EQ(pool["children"].size(), 30u);

  // The same arrays as the game's own build of those settings.
  Water* live = MakeWater(30, 6, 2, [](Water& s) {
    s.shape_ = Water::Shape::BottomEllipse;
    s.idleWaveNum_ = 2;
    s.idleWaveForce_ = 0.004f;
    s.idleWavesSpeed_ = 10;
  }, {}, /*start=*/false);
  EXPECT_EQ(water["_Bottoms"].get<std::vector<float>>(), live->bottoms_);
  EXPECT_EQ(water["_NodeYs"].get<std::vector<float>>(), live->nodeYs_);
}

TEST_F(WaterBakeTest, SceneryGetsNoColumnsAndABakeAgainReplacesTheOldOnes) {
  game::WaterBake once = game::BakeWater(kScene, Templates());
  // Baking the bake's own output must change nothing, so geometry and columns are replaced and not
  // piled up.
  game::WaterBake twice = game::BakeWater(once.doc, Templates());
  EXPECT_EQ(twice.doc, once.doc);
  const json& moat = once.doc["objects"][2];
  ASSERT_EQ(moat["children"].size(), 1u);  // the stale column went, the reeds stay
  EXPECT_EQ(moat["children"][0]["name"], "Reeds");
  EXPECT_EQ((*Component(moat, "Water"))["_NodeXs"].size(), 17u);
}

TEST_F(WaterBakeTest, TheBakedSceneLoadsAndItsWaterMovesAndSplashes) {
  auto source = std::make_shared<MemorySource>();
  // The baked document is served from memory under the path from which the scene named "pond" is
  // loaded.
  source->files["scenes/pond.json"] = game::BakeWater(kScene, Templates()).doc.dump();
  engine::Resources::AddSource(source);
  ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow("pond"));
  Frames(1);
  auto* pool = engine::GameObject::Find("Harbour/Pool");
  ASSERT_TRUE(pool);
  auto* water = pool->GetComponent<Water>();
  ASSERT_TRUE(water);
  EXPECT_FALSE(water->m_Inert);
  EXPECT_EQ(water->m_Colliders.size(), 30u);
  ASSERT_TRUE(water->m_Mesh);
  // This is a copy, not a reference, so it keeps the old positions while the waves change the
  // mesh.
  const auto before = water->m_Mesh->vertices;
  Frames(3);
  EXPECT_NE(water->m_Mesh->vertices, before);  // idle waves
  water->Splash(0, {0, -100});
  // Node 15 is the middle one of the 31 nodes, 0 to 30, and the downward splash must leave it
  // moving down.
  EXPECT_LT(water->velocities_[15], -1);
  // Drawn translucent in the water's colour.
  auto* renderer = pool->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer->material && renderer->material->mainTexture);
  EXPECT_TRUE(renderer->HasContent());
  EXPECT_FALSE(Logged("stays still"));
}

TEST_F(WaterBakeTest, TheContentCheckReportsWaterThatWasNeverBuiltOrIsTooSmall) {
  const std::filesystem::path root = dataDir / "content";
  std::filesystem::create_directories(root / "scenes");
  json scene = kScene;
  scene["objects"][2]["components"][0]["_EdgeCount"] = 3;  // too few segments to build
  // Erasing Harbour moves the moat from index 2 to 1, so the edge count has to be changed first.
  scene["objects"].erase(1);                                 // its clip is not in this content
  game::WaterBake bake = game::BakeWater(scene, Templates());
  ASSERT_EQ(bake.faults.size(), 1u);
  EXPECT_NE(bake.faults[0].find("Moat"), std::string::npos);
  // Added after the bake, so its settings are valid but it has no stored geometry.
  bake.doc["objects"].push_back(json::parse(R"({ "name": "Unbaked", "components": [
      {"type": "MeshFilter"}, {"type": "Water", "_Size": [4, 1], "_EdgeCount": 8} ] })"));
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Validate reads it.
  std::ofstream(root / "scenes" / "pond.json") << bake.doc.dump();
  std::vector<engine::ContentError> errors = engine::Content::Validate(root.string());
  std::vector<std::string> texts;
  for (auto& e : errors) texts.push_back(e.Text());
  // The moat accounts for two errors, its edge count and its missing geometry, and the unbaked
  // water for one.
  ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
  EXPECT_NE(texts[0].find("Moat: Water._EdgeCount: the number 3 is outside 5 to 20000"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("Moat: Water: no stored geometry"), std::string::npos) << texts[1];
  EXPECT_NE(texts[2].find("Unbaked: Water: no stored geometry"), std::string::npos) << texts[2];
}

// The bake refuses what a run would refuse, in the words a run and the content check use.
TEST_F(WaterBakeTest, RefusesWhatTheGameRefusesInTheSameWords) {
  struct Refused {
    json settings;
    std::string words;
  };
  // Never placed in a scene; it only supplies the fault text for the third row, so its edge count,
  // tension and damping must match what that row bakes.
  Water unstable;
  unstable.edgeCount_ = 100;
  unstable.tension_ = 0.2f;
  unstable.damping_ = 0;
  const std::vector<Refused> table = {
      {{{"_IdleWaveNum", 214748365}}, "Water._IdleWaveNum: the number 214748365 is outside 0 to 64 (held at 64)"},
      {{{"_EdgeCount", 2147483647}}, "Water._EdgeCount: the number 2147483647 is outside 5 to 20000 (held at 20000)"},
      {{{"_Tension", 0.2}, {"_Damping", 0}}, "Water: " + unstable.SettingsFault()},
  };
  // An empty fault would leave the third row looking for little more than the word "Water".
  ASSERT_NE(unstable.SettingsFault(), "");
  for (const Refused& row : table) {
    json node = {{"name", "Pool"},
                 {"components", json::array({json{{"type", "Water"}, {"_Size", {10, 3}}, {"_EdgeCount", 100}}})}};
    // The row's settings replace those of the same name, so the second row's edge count takes the
    // place of 100 and the others keep it.
    node["components"][0].update(row.settings);
    game::WaterBake bake = game::BakeWater(node, Templates());
    // Although the words name a value the number is held at, the bake builds no body from such
    // settings.
    EXPECT_EQ(bake.bodies, 0) << row.words;
    ASSERT_EQ(bake.faults.size(), 1u) << row.words;
    EXPECT_NE(bake.faults[0].find(row.words), std::string::npos) << bake.faults[0];
  }
}


}  // namespace
}  // namespace test
