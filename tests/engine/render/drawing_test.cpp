// Headless frames read back: what a player would see decides these checks.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/render/assets.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "tests/engine/render/scene_helpers.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A window of the immediate-mode UI, placed at the top-left corner.
class ConsolePanel final : public engine::Behaviour {
 public:
  // The position and size apply to the next window begun, so they come before Begin. The window
  // covers columns 0 to 199 and rows 0 to 99 of the screen.
  void OnOverlay() override {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::Begin("Console");
    ImGui::TextUnformatted("log");
    ImGui::End();
  }
};

// Captured rows run from the top, four bytes a pixel. In a frame 320 wide, pixel (196, 90) starts
// at byte (90 * 320 + 196) * 4 = 115984. There is no range check: x and y must lie inside the
// image.
engine::Color32 PixelAt(const engine::Image& image, int x, int yFromTop) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(yFromTop) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Compares red, green and blue, each within the tolerance; alpha is left out.
void ExpectNear(engine::Color32 actual, engine::Color32 expected, int tolerance = 3) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// Fixture for frames that are drawn and read back. The engine is a member, so it exists before the
// constructor body adds the camera and is still there when the destructor body runs. The world
// origin falls on pixel (160, 90), which is why most checks read there.
class Drawing : public ::testing::Test {
 protected:
  Drawing() {
    engine::Screen::SetSize(320, 180);
    camera = test::AddCamera(5);  // 18 px per world unit
  }
  ~Drawing() override {
    // Screen size and sorting layers are static and outlive the fixture, so they are put back for
    // the tests that follow.
    engine::Screen::SetSize(1280, 720);
    engine::SortingLayers::Set({"Default"});
  }
  // The request has to come before the frame it is meant for, and the image is taken after it.
  // Each call runs one whole frame, so overlays and uploads happen too. EXPECT is used because
  // ASSERT cannot return from a function with a result; on failure the caller gets whatever image
  // holds, and the test is marked failed.
  engine::Image Capture() {
    engine::RenderSystem::Get().RequestCapture();
    engine.Frame(kFrame);
    engine::Image image;
    EXPECT_TRUE(engine::RenderSystem::Get().TakeCapture(image));
    return image;
  }
  engine::Engine engine;
  engine::Camera* camera;
  const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
};

TEST_F(Drawing, TheCapturedFrameShowsTheBackgroundAndASpriteWhereTheCameraPutsIt) {
  camera->backgroundColor = {0, 1, 0, 1};
  test::AddSprite("Red", test::SolidSprite(red), {2, 0, 0});  // 1 unit wide at x = 2
  engine::Image image = Capture();
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 180);
  // x = 2 is 160 + 36 = 196 px; the sprite spans 187..205.
  ExpectNear(PixelAt(image, 196, 90), red);
  // Five pixels beyond each edge of the sprite, clear of any blending there.
  ExpectNear(PixelAt(image, 182, 90), green);
  ExpectNear(PixelAt(image, 210, 90), green);
}

TEST_F(Drawing, SortingLayerThenOrderThenDepthDecideWhichSpriteWinsAPixel) {
  engine::SortingLayers::Set({"Default", "Front"});
  struct Case {
    const char* name;
    const char* redLayer;
    int redOrder;
    float redZ;
    const char* blueLayer;
    int blueOrder;
    float blueZ;
    bool redWins;
  };
  // A later layer wins first, then a higher order, then the smaller z, which is nearer the camera.
  // So order -5 in Front beats order 10 in Default, and order 1 at z 5 beats order 0 at z -5.
  // Depth counts just where layer and order are equal.
  const Case cases[] = {
      {"higher order", "Default", 2, 0, "Default", 1, 0, true},
      {"lower order", "Default", 0, 0, "Default", 1, 0, false},
      {"later layer beats higher order", "Front", -5, 0, "Default", 10, 0, true},
      {"same order: nearer the camera", "Default", 0, -1, "Default", 0, 1, true},
      {"same order: farther loses", "Default", 0, 3, "Default", 0, 1, false},
      {"order beats depth", "Default", 1, 5, "Default", 0, -5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* r = test::AddSprite("Red", test::SolidSprite(red), {0, 0, c.redZ});
    r->sortingLayerName = c.redLayer;
    r->sortingOrder = c.redOrder;
    auto* b = test::AddSprite("Blue", test::SolidSprite(blue), {0, 0, c.blueZ});
    b->sortingLayerName = c.blueLayer;
    b->sortingOrder = c.blueOrder;
    ExpectNear(PixelAt(Capture(), 160, 90), c.redWins ? red : blue);
    // Both go before the next case adds its pair; a sprite left behind would compete for the same
    // pixel.
    engine::DestroyImmediate(r->gameObject());
    engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(Drawing, ColourAlphaBlendsOverWhatIsBehind) {
  camera->backgroundColor = {0, 0, 1, 1};
  auto* r = test::AddSprite("Ghost", test::SolidSprite({255, 255, 255, 255}));
  // The colour multiplies the white picture, giving red at half strength: 0.5 * 255 = 127.5 red,
  // with the same share of the blue behind it.
  r->color = {1, 0, 0, 0.5f};
  ExpectNear(PixelAt(Capture(), 160, 90), {128, 0, 127, 255}, 4);
}

TEST_F(Drawing, FlipAndRotationMoveTheSpritesPixels) {
  // Left half red, right half blue.
  auto texture = std::make_shared<engine::Texture>(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) texture->SetPixel32(x, y, x < 50 ? red : blue);
  auto* r = test::AddSprite("Half", engine::Sprite::Create(texture, {0, 0, 100, 100}));
  // One unit scaled by 4 is 72 pixels, columns 124 to 196. Column 130 is therefore well inside the
  // left half, and its colour tells which half of the texture landed there.
  r->transform().SetLocalScale({4, 4, 1});
  ExpectNear(PixelAt(Capture(), 130, 90), red);
  r->flipX = true;
  ExpectNear(PixelAt(Capture(), 130, 90), blue);
  // The flip is taken back first: together with a half turn it would cancel out from left to right
  // and show red again.
  r->flipX = false;
  r->transform().SetEulerAngles({0, 0, 180});
  ExpectNear(PixelAt(Capture(), 130, 90), blue);
}

TEST_F(Drawing, AMeshIsDrawnWithItsMaterialAndVertexColours) {
  auto* o = engine::GameObject::Create("Body");
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  // White vertex colours leave the texture's colours as they are.
  mesh->colors = std::vector<engine::Color>(4, {1, 1, 1, 1});
  o->AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  renderer->material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
  // Bottom quarter of the texture green, the rest red: the bottom of the quad shows green.
  auto texture = std::make_shared<engine::Texture>(16, 16);
  // Point filtering keeps the border between green and red sharp instead of mixing the rows next
  // to it.
  texture->filterMode = engine::FilterMode::Point;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) texture->SetPixel32(x, y, y < 4 ? green : red);
  renderer->material->mainTexture = texture;
  engine::Image image = Capture();
  // The quad is 2 units or 36 pixels high, rows 72 to 108, and its bottom quarter is the last 9 of
  // them. Row 104 falls inside that quarter and row 76 far above it.
  ExpectNear(PixelAt(image, 160, 90 + 14), green);  // 0.78 units below the centre
  ExpectNear(PixelAt(image, 160, 90 - 14), red);
}

TEST_F(Drawing, APaintedTextureShowsAfterApplyOnly) {
  auto sprite = test::SolidSprite(red);
  test::AddSprite("Canvas", sprite);
  ExpectNear(PixelAt(Capture(), 160, 90), red);
  // This writes to the texture's pixels in memory; what is drawn stays as it was until Apply.
  for (auto& p : sprite->texture->pixels()) p = blue;
  ExpectNear(PixelAt(Capture(), 160, 90), red);  // not applied yet
  sprite->texture->Apply();
  ExpectNear(PixelAt(Capture(), 160, 90), blue);
}

TEST_F(Drawing, ScreenQuadsCoverTheSceneAfterItIsDrawn) {
  test::AddSprite("Red", test::SolidSprite(red));
  struct Fader final : engine::Behaviour {
    float alpha = 1;
    void OnOverlay() override { engine::Overlay::DrawFullScreen(nullptr, {1, 1, 1, alpha}); }
  };
  auto* fader = engine::GameObject::Create("Fade")->AddComponent<Fader>();
  ExpectNear(PixelAt(Capture(), 160, 90), {255, 255, 255, 255});
  fader->alpha = 0.5f;
  // White at half alpha over red: red stays 255, green and blue rise to about 0.5 * 255 = 128.
  ExpectNear(PixelAt(Capture(), 160, 90), {255, 128, 128, 255}, 4);
}

// Everything blends: what is fully transparent changes no pixel, so it is not sent at all.
TEST_F(Drawing, FullyTransparentSpritesAndScreenQuadsSendNoTriangles) {
  struct Veil final : engine::Behaviour {
    float alpha = 0;
    void OnOverlay() override { engine::Overlay::DrawFullScreen(nullptr, {1, 1, 1, alpha}); }
  };
  struct Case {
    float spriteAlpha, veilAlpha;
    int triangles;
  };
  // Each visible quad counts two triangles, so both together make four. An alpha of 0.01 is about
  // 2.6 steps of 255 and is still sent; 0.001 is about a quarter of one step and counts as fully
  // transparent.
  const Case cases[] = {{1, 0, 2}, {0, 0, 0}, {0, 1, 2}, {0.01f, 0, 2}, {0.001f, 0.001f, 0}, {1, 0.5f, 4}};
  auto* sprite = test::AddSprite("Red", test::SolidSprite(red));
  auto* veil = engine::GameObject::Create("Veil")->AddComponent<Veil>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sprite " << c.spriteAlpha << ", veil " << c.veilAlpha);
    sprite->color.a = c.spriteAlpha;
    veil->alpha = c.veilAlpha;
    // The capture runs the frame whose triangles are counted on the next line.
    engine::Image frame = Capture();
    EXPECT_EQ(engine::RenderSystem::Get().trianglesLastFrame(), c.triangles);
    // The case before this one drew red, so black also shows that a frame with nothing to send is
    // still cleared.
    if (c.spriteAlpha == 0 && c.veilAlpha == 0) ExpectNear(PixelAt(frame, 160, 90), {0, 0, 0, 255});
  }
}

// A static picture of one colour whose pixels can be read again, counting the reads.
std::shared_ptr<engine::Sprite> PictureWithSource(engine::Color32 color, int* reads, bool readable = true) {
  auto texture = std::make_shared<engine::Texture>(100, 100, /*streaming=*/false);
  // Filled before the source is set, because a later change can make the picture the texture's own
  // and keep its pixels in memory.
  for (auto& p : texture->pixels()) p = color;
  // The source keeps the pointer to the counter, so that int must live as long as the source may
  // be called. Without readable it still counts the attempt but returns nothing.
  texture->SetPixelSource([color, reads, readable]() -> std::optional<engine::Image> {
    ++*reads;
    if (!readable) return std::nullopt;
    engine::Image image{100, 100, {}};
    for (int i = 0; i < 100 * 100; ++i) image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
    return image;
  });
  return engine::Sprite::Create(texture, {0, 0, 100, 100});
}

TEST_F(Drawing, OnlyAStaticPictureThatCanBeReadAgainDropsItsPixelsOnceDrawn) {
  int reads = 0;
  struct Case {
    const char* what;
    std::shared_ptr<engine::Sprite> sprite;
    bool keeps;
  };
  // This texture is given a source as well, so streaming is what makes it keep its pixels.
  auto streamed = test::SolidSprite(blue);
  streamed->texture->SetPixelSource([] { return std::optional<engine::Image>{}; });
  auto ownPicture = std::make_shared<engine::Texture>(100, 100, /*streaming=*/false);
  for (auto& p : ownPicture->pixels()) p = green;
  auto changed = PictureWithSource(green, &reads);
  // One changed pixel is enough: the source no longer matches the picture, so the pixels have to
  // stay.
  changed->texture->SetPixel32(0, 0, red);
  const Case cases[] = {
      {"a static picture with a source", PictureWithSource(red, &reads), false},
      {"a painted (streaming) texture", streamed, true},
      {"a static picture made in code", engine::Sprite::Create(ownPicture, {0, 0, 100, 100}), true},
      {"a picture changed after its source was set", changed, true},
  };
  // The sprites stand at x = -7, -5, -3 and -1. The view reaches about 8.9 units to each side, so
  // one capture draws all four.
  float x = -7;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.sprite->texture->holdsPixels()) << c.what;
    test::AddSprite(c.what, c.sprite, {x, 0, 0});
    x += 2;
  }
  Capture();
  for (const Case& c : cases) EXPECT_EQ(c.sprite->texture->holdsPixels(), c.keeps) << c.what;
  // Dropping the pixels does not call the source; that waits until somebody asks for them.
  EXPECT_EQ(reads, 0);
}

TEST_F(Drawing, APictureWithoutItsPixelsStillDrawsAndReadsThemBackWhenAsked) {
  int reads = 0;
  auto sprite = PictureWithSource(red, &reads);
  const std::shared_ptr<engine::Texture> texture = sprite->texture;
  test::AddSprite("Picture", sprite);
  ExpectNear(PixelAt(Capture(), 160, 90), red);
  ASSERT_FALSE(texture->holdsPixels());
  ExpectNear(PixelAt(Capture(), 160, 90), red);  // the GPU copy alone draws it
  EXPECT_EQ(reads, 0);

  // Read back from the source, bit for bit, and as a PNG.
  EXPECT_EQ(texture->GetPixel32(99, 99), red);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(texture->GetPixels32().size(), 100u * 100u);
  auto png = texture->EncodeToPNG();
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(reads, 1) << "the pixels read back stay until the next upload";

  // A change makes the picture the texture's own: kept, and shown once applied.
  texture->SetPixels32(std::vector<engine::Color32>(100 * 100, blue));
  EXPECT_FALSE(texture->hasPixelSource());
  texture->Apply();
  ExpectNear(PixelAt(Capture(), 160, 90), blue);
  EXPECT_TRUE(texture->holdsPixels());
}

TEST_F(Drawing, APictureWhoseSourceIsGoneReadsAsTransparentWithAWarning) {
  int reads = 0;
  auto sprite = PictureWithSource(red, &reads, /*readable=*/false);
  test::AddSprite("Picture", sprite);
  // The pixels are dropped on the strength of having a source; that it returns nothing comes out
  // at the next read.
  Capture();
  ASSERT_FALSE(sprite->texture->holdsPixels());
  std::vector<std::string> warnings;
  // The callback holds a reference to the local list, so it must be unsubscribed before the test
  // returns. That is why the check in between is an EXPECT: a failing ASSERT would leave the
  // function before Unsubscribe.
  const int token = engine::Log::Subscribe([&](engine::LogLevel, const std::string& text) { warnings.push_back(text); });
  EXPECT_EQ(sprite->texture->GetPixel32(5, 5), engine::Color32{});
  engine::Log::Unsubscribe(token);
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not be read again"), std::string::npos) << warnings[0];
}

TEST_F(Drawing, AContentPictureDropsItsPixelsOnceDrawnAndReadsThemAgainFromTheContent) {
  // This fixture does not set a resource root, so the test does it here and resets the resources
  // at its end.
  engine::Resources::SetRoot(TOYCAR_TEST_DIR "/fixtures/automation");
  engine::RegisterRenderAssetKinds();
  std::string error;
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(engine::Resources::Load(typeid(engine::Sprite), "Textures/Button", error));
  ASSERT_TRUE(sprite) << error;
  // A copy of the values, taken before the capture makes the texture drop its own.
  const std::vector<engine::Color32> before(sprite->texture->GetPixels32().begin(), sprite->texture->GetPixels32().end());
  test::AddSprite("Button", sprite);
  ExpectNear(PixelAt(Capture(), 160, 90), {255, 160, 0, 255});
  EXPECT_FALSE(sprite->texture->holdsPixels());
  const auto again = sprite->texture->GetPixels32();
  EXPECT_TRUE(std::equal(again.begin(), again.end(), before.begin(), before.end()));
  engine::Resources::Reset();
}

TEST_F(Drawing, TheImmediateModeUiDrawsInsideTheOverlayPass) {
  // Has to be enabled before the captured frame, in which the panel makes its calls to the UI.
  ASSERT_TRUE(engine::RenderSystem::Get().EnableImGui());
  engine::GameObject::Create("Console")->AddComponent<ConsolePanel>();
  engine::Image image = Capture();
  // A dark window at the top-left corner over the (black) background: its title bar is coloured.
  engine::Color32 title = PixelAt(image, 30, 5);
  // Asks just for something brighter than the black background, so the exact colours of the UI's
  // style do not matter.
  EXPECT_GT(title.r + title.g + title.b, 30);
}

}  // namespace

TEST_F(Drawing, AnAppliedBlockShowsWhereItLiesAndTheRestKeepsWhatWasApplied) {
  // Texture rows run from the bottom: the block (0, 0, 50, 50) is the lower-left quarter.
  auto sprite = test::SolidSprite(red);
  auto* r = test::AddSprite("Canvas", sprite);
  r->transform().SetLocalScale({4, 4, 1});  // 72 px: screen columns 124..196, rows 54..126
  // Draws the all-red picture once before any change, so that the partial uploads below have
  // something to leave alone.
  Capture();
  // The condition holds for two opposite quarters: the lower left turns blue and the upper right
  // green. The other two stay red.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((x < 50) == (y < 50)) sprite->texture->SetPixel32(x, y, x < 50 ? blue : green);
  sprite->texture->Apply(0, 0, 50, 50);
  engine::Image image = Capture();
  ExpectNear(PixelAt(image, 142, 108), blue);  // lower left: applied
  ExpectNear(PixelAt(image, 178, 72), red);    // upper right: changed, not applied
  ExpectNear(PixelAt(image, 142, 72), red);    // upper left: unchanged
  ExpectNear(PixelAt(image, 178, 108), red);
  // The green was written before the first Apply and has waited in memory since; applying its own
  // block is enough to show it.
  sprite->texture->Apply(50, 50, 50, 50);
  ExpectNear(PixelAt(Capture(), 178, 72), green);
}

TEST_F(Drawing, AFilteredSpriteOffWholePixelsShowsItsTexelsBlended) {
  // 18 texels across drawn 18 px wide: left half red, right half blue.
  auto texture = std::make_shared<engine::Texture>(18, 18);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x) texture->SetPixel32(x, y, x < 9 ? red : blue);
  // At 18 pixels a unit, one texel covers one screen pixel. The sprite spans columns 151 to 168,
  // and red meets blue between 159 and 160.
  auto* r = test::AddSprite("Edge", engine::Sprite::Create(texture, {0, 0, 18, 18}, {0.5f, 0.5f}, 18));
  struct Case {
    const char* name;
    float x;  // world units; 1/36 is half a pixel
    int column;
    engine::Color32 expected;
  };
  const engine::Color32 mixed{128, 0, 128, 255};
  // Moved right by half a pixel, the sprite starts at 151.5. The centre of column 160 is then
  // 160.5 - 151.5 = 9 texels in, right on the border of red and blue, so each gives half. Moved
  // left, the same happens to column 159.
  const Case cases[] = {
      {"on whole pixels: crisp", 0, 159, red},
      {"on whole pixels: crisp", 0, 160, blue},
      {"half a pixel right: the two texels mix", 1.0f / 36, 160, mixed},
      {"half a pixel left: the two texels mix", -1.0f / 36, 159, mixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->transform().SetPosition({c.x, 0, 0});
    engine::Image image = Capture();
    ExpectNear(PixelAt(image, c.column, 90), c.expected, 8);
    // Columns 155 and 164 lie within one colour, where blending neighbours changes nothing in any
    // of the cases.
    ExpectNear(PixelAt(image, 155, 90), red);
    ExpectNear(PixelAt(image, 164, 90), blue);
  }
}

TEST(DrawList, OnlyUnscaledUnrotatedQuadsOnWholePixelsAreTexelExact) {
  // Corners bottom-left, bottom-right, top-right, top-left of a 20 x 10 texel rectangle.
  auto quad = [](SDL_FPoint bl, SDL_FPoint br, SDL_FPoint tr, SDL_FPoint tl) {
    std::array<SDL_Vertex, 4> v{};
    v[0].position = bl;
    v[1].position = br;
    v[2].position = tr;
    v[3].position = tl;
    return v;
  };
  struct Case {
    const char* name;
    std::array<SDL_Vertex, 4> corners;
    float texelsWide, texelsHigh;
    bool exact;
  };
  // An exact quad has its corners on whole pixels and is as wide and high as its texels: 30 - 10 =
  // 20 and 30 - 20 = 10. Mirroring and half turns keep that, and an offset of 0.0001 is tolerated.
  // A quarter turn fails although its corners are whole, because its width runs along y; the
  // sheared one fails because its top edge is shifted by a pixel. Part texels have the right size
  // but end at 30.5.
  const Case cases[] = {
      {"upright on whole pixels", quad({10, 30}, {30, 30}, {30, 20}, {10, 20}), 20, 10, true},
      {"mirrored left to right", quad({30, 30}, {10, 30}, {10, 20}, {30, 20}), 20, 10, true},
      {"turned half a turn", quad({30, 20}, {10, 20}, {10, 30}, {30, 30}), 20, 10, true},
      {"half a pixel off", quad({10.5f, 30}, {30.5f, 30}, {30.5f, 20}, {10.5f, 20}), 20, 10, false},
      {"a hair off", quad({10.0001f, 30}, {30.0001f, 30}, {30.0001f, 20}, {10.0001f, 20}), 20, 10, true},
      {"scaled", quad({10, 30}, {50, 30}, {50, 20}, {10, 20}), 20, 10, false},
      {"turned a quarter", quad({10, 30}, {10, 10}, {20, 10}, {20, 30}), 20, 10, false},
      {"sheared", quad({10, 30}, {30, 30}, {31, 20}, {11, 20}), 20, 10, false},
      {"part texels", quad({10, 30}, {30.5f, 30}, {30.5f, 20}, {10, 20}), 20.5f, 10, false},
  };
  for (const Case& c : cases) {
    SDL_Vertex corners[4] = {c.corners[0], c.corners[1], c.corners[2], c.corners[3]};
    EXPECT_EQ(engine::DrawList::IsTexelExact(corners, c.texelsWide, c.texelsHigh), c.exact) << c.name;
  }
}
