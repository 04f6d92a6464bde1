// Drawing assets by name from a content folder, and the faults that keep one from loading.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/render/assets.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace {

// Fixture for tests that load by name. The resource root, the registered kinds and the log echo
// are static state of the process, not members, so the constructor sets them before a test body
// loads anything and the destructor turns the echo back on and resets the resources.
class RenderAssets : public ::testing::Test {
 protected:
  RenderAssets() {
    engine::Resources::SetRoot(TOYCAR_TEST_DIR "/fixtures/automation");
    engine::RegisterRenderAssetKinds();
    engine::Log::SetEcho(false);
  }
  ~RenderAssets() override {
    engine::Log::SetEcho(true);
    engine::Resources::Reset();
  }
  // Asks for the asset by the type's typeid and casts the result down. Null therefore means that
  // the load failed or that it gave an asset of another type; error is handed through to
  // Resources::Load.
  template <typename T>
  std::shared_ptr<T> Load(const std::string& name, std::string& error) {
    return std::dynamic_pointer_cast<T>(engine::Resources::Load(typeid(T), name, error));
  }
};

TEST_F(RenderAssets, ASpriteByNameIsTheWholePictureAt100PixelsAUnit) {
  std::string error;
  auto sprite = Load<engine::Sprite>("Textures/Button", error);
  ASSERT_TRUE(sprite) << error;
  // The picture is 100 x 60 pixels; at 100 pixels a unit that makes 1.0 by 0.6 units.
  EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 100, 60}));
  EXPECT_FLOAT_EQ(sprite->size().x, 1.0f);
  EXPECT_FLOAT_EQ(sprite->size().y, 0.6f);
  EXPECT_EQ(sprite->texture->GetPixel32(50, 30), (engine::Color32{255, 160, 0, 255}));
  EXPECT_FALSE(sprite->texture->streaming());
  // Loaded once, shared afterwards.
  EXPECT_EQ(Load<engine::Sprite>("Textures/Button", error), sprite);
}

TEST_F(RenderAssets, AtlasSpritesTakeTheirRectAndPivot) {
  std::string error;
  auto top = Load<engine::Sprite>("Textures/Stickers#Top", error);
  ASSERT_TRUE(top) << error;
  // The rect covers rows 16 to 31, so row 20, read below, lies inside it.
  EXPECT_EQ(top->rect, (engine::Rect{0, 16, 64, 16}));
  EXPECT_FLOAT_EQ(top->pivot.y, 0.0f);
  // Rect y counts from the bottom: the top half of the picture is red.
  EXPECT_EQ(top->texture->GetPixel32(0, 20).r, 255);
  auto bottom = Load<engine::Sprite>("Textures/Stickers#Bottom", error);
  ASSERT_TRUE(bottom) << error;
  // Compares pointers: both sprites of the atlas share one texture object.
  EXPECT_EQ(bottom->texture, top->texture);
  EXPECT_FALSE(Load<engine::Sprite>("Textures/Stickers#Outside", error));
  EXPECT_NE(error.find("outside"), std::string::npos);
  EXPECT_FALSE(Load<engine::Sprite>("Textures/Stickers#Missing", error));
}

TEST_F(RenderAssets, MeshesAndMaterialsLoadAndFaultyOnesAreNamed) {
  std::string error;
  auto mesh = Load<engine::Mesh>("Meshes/Quad", error);
  ASSERT_TRUE(mesh) << error;
  // Six indices make two triangles.
  EXPECT_EQ(mesh->triangles.size(), 6u);
  EXPECT_FALSE(Load<engine::Mesh>("Meshes/Broken", error));
  EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  auto material = Load<engine::Material>("Materials/Body", error);
  ASSERT_TRUE(material) << error;
  EXPECT_EQ(material->shader->name, "Unlit/Transparent");
  // The tolerance admits an alpha rounded to eight bits: 127/255 = 0.498 and 128/255 = 0.502 both
  // pass.
  EXPECT_NEAR(material->color.a, 0.5f, 0.01f);
  EXPECT_EQ(material->mainTexture->width(), 100);
  EXPECT_FALSE(engine::Shader::Find("Custom/Unknown"));
}

// Resolves asset names through Resources, as the content loader does.
class AssetNames final : public engine::ReadContext {
 public:
  engine::GameObject* FindObject(const std::string&) override { return nullptr; }
  std::shared_ptr<engine::Asset> LoadAsset(std::type_index kind, const std::string& name, std::string& error) override {
    return engine::Resources::Load(kind, name, error);
  }
};

TEST(Mesh, BoundsAndFaultsAreKeptUntilTheMeshIsMarkedChanged) {
  engine::Mesh mesh;
  mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
  mesh.triangles = {0, 1, 2};
  // Both results are worked out before the first change, so each case below has to get past a kept
  // answer.
  ASSERT_EQ(mesh.Check(), "");
  ASSERT_EQ(mesh.bounds().max.x, 1);
  struct Case {
    const char* change;
    void (*apply)(engine::Mesh&);
    float maxX;
    std::string fault;
  };
  // The cases build on each other. The second adds index 7 to a mesh of three vertices: a fault,
  // while max x stays 4. The third brings eight vertices, so index 7 becomes valid and the fault
  // goes without touching the triangles. Its max x of 9 comes from vertex 3, which no triangle
  // uses: bounds cover the whole vertex list.
  const Case cases[] = {
      {"a vertex moved in place", [](engine::Mesh& m) { m.vertices[1].x = 4; }, 4, ""},
      {"a triangle past the vertices", [](engine::Mesh& m) { m.triangles.insert(m.triangles.end(), {0, 1, 7}); },
       4, "triangle index 7 is out of range"},
      {"the vertices replaced", [](engine::Mesh& m) { m.vertices = {{0, 0, 0}, {2, 5, 0}, {1, 1, 0}, {9, 9, 9}, {0, 1, 0}, {1, 0, 0}, {3, 3, 3}, {-2, 0, 0}}; },
       9, ""},
  };
  for (const Case& c : cases) {
    c.apply(mesh);
    // The lists are edited directly, so the mesh has to be told before bounds and Check are asked
    // again.
    mesh.MarkChanged();
    EXPECT_FLOAT_EQ(mesh.bounds().max.x, c.maxX) << c.change;
    EXPECT_EQ(mesh.Check(), c.fault) << c.change;
  }
  // A copy keeps what is known of the lists it copies.
  engine::Mesh copy = mesh;
  EXPECT_FLOAT_EQ(copy.bounds().min.x, -2);
}

TEST_F(RenderAssets, AMeshFieldHoldsANamedMeshOrOneWrittenInline) {
  using Codec = engine::FieldCodec<std::shared_ptr<engine::Mesh>>;
  AssetNames names;
  std::shared_ptr<engine::Mesh> named;
  // Read returns the fault as text, and an empty string means success. A JSON string is taken as a
  // name and resolved through the context.
  ASSERT_EQ(Codec::Read(named, "Meshes/Quad", names), "");
  EXPECT_EQ(Codec::Write(named), "Meshes/Quad");

  // A built mesh without a name is written whole and reads back the same.
  auto built = std::make_shared<engine::Mesh>(*named);
  // Without a name Write puts out the whole mesh; with one it would write just the name, as above.
  built->name.clear();
  built->colors.assign(built->vertices.size(), engine::Color{0.5f, 1, 1, 1});
  const nlohmann::json inlined = Codec::Write(built);
  ASSERT_TRUE(inlined.is_object());
  std::shared_ptr<engine::Mesh> back;
  ASSERT_EQ(Codec::Read(back, inlined, names), "");
  EXPECT_EQ(back->vertices, built->vertices);
  EXPECT_EQ(back->uv, built->uv);
  EXPECT_EQ(back->triangles, built->triangles);
  EXPECT_EQ(back->colors, built->colors);

  nlohmann::json broken = inlined;
  // Three indices are added so that the list still holds whole triangles and the range of 99 is
  // what is wrong.
  broken["triangles"].push_back(99);
  broken["triangles"].push_back(0);
  broken["triangles"].push_back(1);
  EXPECT_NE(Codec::Read(back, broken, names).find("out of range"), std::string::npos);
  // A number is neither a name nor an inline mesh.
  EXPECT_NE(Codec::Read(back, 3, names), "");
}

TEST_F(RenderAssets, NamesThatLeaveTheResourceFolderAreRefused) {
  for (const char* name : {"../scenes/start", "Textures/../../secret", "/etc/passwd", "Textures\\Button", "",
                           "Textures//Button", "C:Textures/Button"}) {
    SCOPED_TRACE(name);
    // The rule is asked directly as well, because a null texture alone could also mean that there
    // is no such file.
    EXPECT_FALSE(engine::Resources::IsSafeName(name));
    std::string error;
    EXPECT_FALSE(Load<engine::Texture>(name, error));
  }
  EXPECT_TRUE(engine::Resources::IsSafeName("Textures/Button"));
}

}  // namespace
