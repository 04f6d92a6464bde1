// The painter on a body quad in a small scene: a camera, the body template from the
// fixture content, fingers injected through the input system, painted pixels read
// back from the body texture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/instantiate.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/paint/area_paint.h"
#include "game/register.h"

using engine::Color32;
using engine::PointerEvent;
using game::AreaPaint;
using game::DrawMode;

namespace {

constexpr Color32 kGrey{200, 200, 200, 255};    // the fixture body
constexpr Color32 kOutside{7, 7, 7, 0};         // its columns 0..7, off the car
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kRedRim{211, 160, 160, 255};  // 20 % of the way from grey to red

std::shared_ptr<engine::Texture> Solid(int w, int h, Color32 c) {
  auto t = std::make_shared<engine::Texture>(w, h);
  for (auto& p : t->pixels()) p = c;
  return t;
}

// The 64x32 body lies in the middle of a 200x100 screen, one screen pixel per texture
// pixel: texture pixel (x, y) is under screen point (x + 68.5, y + 34.5).
class PaintScene : public ::testing::Test {
 protected:
  PaintScene() {
    engine::Log::SetEcho(false);
    logToken = engine::Log::Subscribe([this](engine::LogLevel, const std::string& text) { log.push_back(text); });
    engine::Screen::SetSize(200, 100);
    engine::InputSystem::Get().pumpSdlEvents = false;
    engine::RegisterRenderAssetKinds();
    engine::RegisterAudioClipKind();
    engine::Content::RegisterTemplateKind();
    game::RegisterComponents();
    engine::Resources::SetRoot(std::string(TOYCAR_TEST_DIR) + "/fixtures/paint");
    engine::Random::Seed(7);

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 0.5f;

    auto prefab = engine::Resources::Load<engine::Prefab>("Paint Body");
    EXPECT_TRUE(prefab);
    body = engine::Instantiate(*prefab);
    paint = body->GetComponent<AreaPaint>();
    Frame();  // first frame: the quad, the working copy, the pencil
  }
  ~PaintScene() override {
    engine::Log::Unsubscribe(logToken);
    engine::Log::SetEcho(true);
  }

  static engine::Vec2 At(float x, float y) { return {x + 68.5f, y + 34.5f}; }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Finger(PointerEvent::Kind kind, float x, float y, int finger = 0) {
    engine::InputSystem::Get().InjectPointer(kind, finger, At(x, y));
  }
  void Down(float x, float y, int finger = 0) {
    Finger(PointerEvent::Kind::Down, x, y, finger);
    Frame();
  }
  void Move(float x, float y, int finger = 0) {
    Finger(PointerEvent::Kind::Move, x, y, finger);
    Frame();
  }
  void Up(int finger = 0) {
    const engine::Touch* t = engine::InputSystem::Get().tracker().Find(finger);
    engine::InputSystem::Get().InjectPointer(PointerEvent::Kind::Up, finger, t ? t->position : engine::Vec2{});
    Frame();
  }
  // What the texture that the quad shows holds.
  Color32 Pixel(int x, int y) const { return paint->paintTex_->GetPixel32(x, y); }
  std::vector<std::pair<int, int>> Painted() const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        if (!(Pixel(x, y) == (x < 8 ? kOutside : kGrey))) out.push_back({x, y});
    return out;
  }
  // Columns of row y that differ from the blank body.
  std::vector<int> PaintedColumns(int y) const {
    std::vector<int> out;
    for (auto [px, py] : Painted())
      if (py == y) out.push_back(px);
    return out;
  }
  // Back to the blank body, as the working copy too.
  void Blank() {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) paint->paintTex_->SetPixel32(x, y, x < 8 ? kOutside : kGrey);
    paint->ReadPaintTex(paint->paintTex_);
  }
  engine::ParticleSystem* Effect() const { return paint->m_ParticlePS.Get(); }
  engine::AudioSource* Sound() const { return paint->m_AudioSource.Get(); }

  engine::Engine engine;
  std::vector<std::string> log;
  int logToken = 0;
  engine::GameObject* body = nullptr;
  AreaPaint* paint = nullptr;
};

TEST_F(PaintScene, TheFirstFrameBuildsTheQuadAndStartsWithARedPencil) {
  ASSERT_NE(paint, nullptr);
  auto* filter = body->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(filter && filter->mesh);
  EXPECT_EQ(filter->mesh->name, "Mesh Filter");
  const std::vector<engine::Vec3> corners = {{-0.32f, -0.16f, 0}, {-0.32f, 0.16f, 0}, {0.32f, 0.16f, 0}, {0.32f, -0.16f, 0}};
  ASSERT_EQ(filter->mesh->vertices.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(filter->mesh->vertices[i].x, corners[i].x, 1e-6f);
    EXPECT_NEAR(filter->mesh->vertices[i].y, corners[i].y, 1e-6f);
  }
  EXPECT_EQ(filter->mesh->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(body->GetComponent<engine::MeshCollider>()->sharedMesh, filter->mesh);
  auto* renderer = body->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->material);
  EXPECT_EQ(renderer->material->mainTexture, paint->paintTex_);

  EXPECT_EQ(paint->GetDrawMode(), DrawMode::Pencil);
  EXPECT_EQ(paint->paintColor_, kRed);
  EXPECT_EQ(paint->brushSize_, 5);
  EXPECT_EQ(paint->m_Canvas.m_BrushWidth, 10);
  EXPECT_EQ(paint->m_Canvas.m_PaintTexWidth, 64);
  EXPECT_EQ(paint->m_Canvas.m_PaintTexHeight, 32);
  EXPECT_EQ(paint->m_Canvas.PixelAt(3, 3), kOutside);  // colour bytes of the outside read as they are
  EXPECT_TRUE(Painted().empty());
}

TEST_F(PaintScene, ATouchPaintsThePencilIntoTheTextureInTheSameFrame) {
  Down(32, 16);
  struct Case {
    int x, y;
    Color32 expected;
  };
  const Case cases[] = {{32, 16, kRed}, {35, 16, kRed}, {36, 16, kRedRim}, {32, 12, kRedRim},
                        {37, 16, kGrey}, {32, 11, kGrey}, {32, 20, kRedRim}, {32, 21, kGrey}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_FALSE(paint->m_NeedUpdate);
}

TEST_F(PaintScene, TheOutsideOfTheCarStaysUntouchedUnderAStroke) {
  Down(20, 16);
  for (float x = 18; x >= 2; x -= 4) Move(x, 16);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(x, y), kOutside) << x << "," << y;
  for (int x = 8; x <= 20; ++x) EXPECT_EQ(Pixel(x, 16), kRed) << x;
}

TEST_F(PaintScene, FastMovesAreJoinedWithAStampEveryThirdPixel) {
  // A one-pixel pencil (radius 1: only its centre, at alpha 50) shows each stamp; the
  // line threshold and spacing stay those of the brush size 5.
  struct Case {
    const char* name;
    float to;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"12 apart", 22, {10, 12, 15, 18, 21, 22}},
      {"6 apart", 16, {10, 12, 15, 16}},
      {"5 apart, not joined", 15, {10, 15}},
      {"2 apart", 12, {10, 12}},
  };
  for (const Case& c : cases) {
    Blank();
    paint->UsePencil(1);
    Down(10, 16);
    Move(c.to, 16);
    Up();
    EXPECT_EQ(PaintedColumns(16), c.expected) << c.name;
    EXPECT_EQ(Painted().size(), c.expected.size()) << c.name;
    EXPECT_EQ(Pixel(10, 16), kRedRim) << c.name;
  }
}

TEST_F(PaintScene, AFingerThatLeavesTheBodyAndComesBackDrawsNoLineAcrossTheOutside) {
  paint->UsePencil(1);
  struct Case {
    const char* name;
    bool leaves;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"straight across: joined", false, {20, 22, 25, 28, 31, 32}},
      {"over the top edge and back", true, {20, 32}},
  };
  for (const Case& c : cases) {
    Blank();
    Down(20, 16);
    if (c.leaves) {
      Move(26, 40);  // above the quad: the ray misses
      EXPECT_TRUE(paint->m_HitOutside) << c.name;
    }
    Move(32, 16);
    Up();
    EXPECT_EQ(PaintedColumns(16), c.expected) << c.name;
    EXPECT_EQ(Painted().size(), c.expected.size()) << c.name;
    EXPECT_FALSE(paint->m_HitOutside) << c.name;
  }
}

TEST_F(PaintScene, AStrokeIsNeverJoinedToTheEndOfTheStrokeBefore) {
  paint->UsePencil(1);
  struct Case {
    const char* name;
    bool lastEndedOffTheBody;
    bool startsOffTheBody;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // A child's swipe often starts just beside the car.
      {"starts beside the body", false, true, {32}},
      {"the one before ended beside the body", true, false, {20, 22, 25, 28, 31, 32}},
  };
  for (const Case& c : cases) {
    Down(50, 16);
    if (c.lastEndedOffTheBody) Move(50, 40);
    Up();
    Blank();
    Down(20, c.startsOffTheBody ? 40 : 16);  // y 40 is above the quad
    Move(32, 16);
    Up();
    EXPECT_EQ(PaintedColumns(16), c.expected) << c.name;
    EXPECT_EQ(Painted().size(), c.expected.size()) << c.name;
  }
}

TEST_F(PaintScene, BackFromTheStickersNoLineRunsFromTheLastStrokeToTheLastSticker) {
  paint->UsePencil(1);
  Down(20, 16);
  Move(24, 16);
  Up();
  paint->UsePaster(Solid(6, 6, {0, 0, 255, 255}), false);
  paint->Paster({-0.22f + 0.005f, 0.05f + 0.005f, 0});  // texture pixel (10, 21)
  Frame();
  Blank();
  paint->UsePencil(1);
  // The tap on the arrow that brought the pencil back ends beside the body.
  Down(26, 40);
  Up();
  EXPECT_TRUE(Painted().empty());
}

TEST_F(PaintScene, OnlyFingerZeroPaints) {
  paint->UsePencil(1);
  Down(20, 10);
  Down(40, 20, 1);
  Move(41, 20, 1);
  Move(22, 10);
  Move(44, 20, 1);
  EXPECT_EQ(Painted(), (std::vector<std::pair<int, int>>{{20, 10}, {22, 10}}));
  Up();
  Frame();
  Move(50, 20, 1);
  Move(56, 24, 1);
  EXPECT_EQ(Painted().size(), 2u);
  EXPECT_FALSE(Sound()->isPlaying());
}

TEST_F(PaintScene, TheToolSoundAndEffectRunWhileTheFingerMoves) {
  // The fixture has a pencil effect and all three loops.
  ASSERT_NE(Effect(), nullptr);
  ASSERT_NE(Sound(), nullptr);
  EXPECT_EQ(paint->m_ParticleGO->parent(), body);
  EXPECT_EQ(paint->m_AudioGO->name(), "Audio");
  EXPECT_EQ(Sound()->clip->name, "Area Paint/pencil");
  EXPECT_TRUE(Sound()->loop);
  EXPECT_FLOAT_EQ(paint->m_ParticleStartRate, 40);
  EXPECT_FLOAT_EQ(Effect()->emissionRate, 0);
  EXPECT_FALSE(Effect()->isPlaying());

  Down(30, 16);
  EXPECT_FALSE(Sound()->isPlaying());  // a touch alone is not a stroke
  Move(33, 16);
  EXPECT_TRUE(Sound()->isPlaying());
  EXPECT_TRUE(Effect()->isPlaying());
  EXPECT_GE(Effect()->emissionRate, 40 * 0.1f);
  EXPECT_LE(Effect()->emissionRate, 40 * 1.1f);
  // At depth 10 under the pointer: the camera is at z -10.
  const engine::Vec3 at = paint->m_ParticleGO->transform().position();
  EXPECT_NEAR(at.x, 0.01f * (33 + 68.5f - 100), 1e-4f);
  EXPECT_NEAR(at.y, 0.01f * (16 + 34.5f - 50), 1e-4f);
  EXPECT_NEAR(at.z, 0, 1e-4f);

  Up();
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Effect()->isPlaying());
  EXPECT_FLOAT_EQ(Effect()->emissionRate, 0);

  paint->canAudio_ = false;
  paint->canParticle_ = false;
  Down(30, 16);
  Move(34, 16);
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Effect()->isPlaying());
}

TEST_F(PaintScene, StopSilencesTheToolAndPauseKeepsItButPaintsNothing) {
  Down(20, 16);
  Move(23, 16);
  ASSERT_TRUE(Sound()->isPlaying());
  paint->SetDrawMode(DrawMode::Stop);
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Effect()->isPlaying());
  EXPECT_FALSE(paint->CanPaint());
  const size_t before = Painted().size();
  Move(40, 16);
  EXPECT_EQ(Painted().size(), before);
  EXPECT_FALSE(Sound()->isPlaying());

  paint->UsePencil();
  Move(43, 16);
  ASSERT_TRUE(Sound()->isPlaying());
  paint->Pause();
  EXPECT_FALSE(paint->CanPaint());
  const auto painted = Painted();
  Move(56, 16);
  Up();
  Frame();
  EXPECT_EQ(Painted(), painted);
  EXPECT_TRUE(Sound()->isPlaying());
  EXPECT_TRUE(Effect()->isPlaying());
  paint->Resume();
  Frame();  // no finger: the tool goes quiet
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Effect()->isPlaying());
}

TEST_F(PaintScene, EachToolLoadsItsOwnLoopAndAToolWithoutAnEffectShowsNone) {
  struct Case {
    DrawMode mode;
    const char* clip;
    bool effect;
  };
  auto brush = Solid(3, 3, {255, 255, 255, 255});
  for (Case c : {Case{DrawMode::Brush, "Area Paint/brush", false}, Case{DrawMode::Spray, "Area Paint/spray", false},
                 Case{DrawMode::Scatter, "Area Paint/spray", false}, Case{DrawMode::Pencil, "Area Paint/pencil", true},
                 Case{DrawMode::Paster, "Area Paint/pencil", false}}) {
    switch (c.mode) {
      case DrawMode::Brush: paint->UseBrush(brush); break;
      case DrawMode::Spray: paint->UseSpray(brush); break;
      case DrawMode::Scatter: paint->UseScatter(brush); break;
      case DrawMode::Pencil: paint->UsePencil(); break;
      default: paint->UsePaster(brush); break;
    }
    EXPECT_EQ(paint->GetDrawMode(), c.mode);
    ASSERT_TRUE(Sound()->clip);
    EXPECT_EQ(Sound()->clip->name, c.clip);  // the sticker keeps the sound and effect it had
    if (c.mode != DrawMode::Paster) {
      EXPECT_EQ(Effect() != nullptr, c.effect);
    }
  }
  int effects = 0;
  for (auto& child : body->children()) effects += child->IsAlive() && child->name() != "Audio";
  EXPECT_EQ(effects, 1);  // old effects are gone at once
}

TEST_F(PaintScene, ColoursRecolourTheBrushButNotItsShape) {
  paint->SetColor({0, 0, 255, 255});
  EXPECT_EQ(paint->paintColor_, (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Effect()->startColor, engine::ToColor({0, 0, 255, 255}));
  Down(32, 16);
  EXPECT_EQ(Pixel(32, 16), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(36, 16), (Color32{160, 160, 211, 255}));  // the rim kept its alpha 50
  Up();
  // A brush in a colour of its own leaves the main colour alone.
  paint->UseBrush(Solid(1, 1, {9, 9, 9, 255}), {0, 255, 0, 255});
  EXPECT_EQ(paint->paintColor_, (Color32{0, 0, 255, 255}));
  Down(50, 16);
  EXPECT_EQ(Pixel(50, 16), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(51, 16), kGrey);
}

TEST_F(PaintScene, SprayStartsWithOnePlainStampThenJittersAtMostEveryFifthOfASecond) {
  paint->UseSpray(Solid(1, 1, {255, 0, 0, 255}));
  paint->m_LastDrawPos = {500, 500};  // far from here: the first sprayed move stamps at once
  Down(30, 16);
  EXPECT_EQ(Painted(), (std::vector<std::pair<int, int>>{{30, 16}}));
  std::vector<double> stampTimes;
  float last = paint->m_LastDrawTime;
  for (int i = 1; i <= 40; ++i) {  // 0.67 s, one pixel a frame to the right
    Move(30 + (i % 4), 16);
    if (paint->m_LastDrawTime != last) {
      last = paint->m_LastDrawTime;
      stampTimes.push_back(last);
    }
  }
  ASSERT_GE(stampTimes.size(), 3u);
  for (size_t i = 1; i < stampTimes.size(); ++i) EXPECT_GE(stampTimes[i] - stampTimes[i - 1], 0.2 - 1e-4);
  EXPECT_LE(stampTimes.size(), 4u);
  for (auto [x, y] : Painted()) {
    EXPECT_TRUE(x >= 30 - 3 && x <= 33 + 2) << x;
    EXPECT_TRUE(y >= 16 - 3 && y <= 16 + 2) << y;
  }
}

TEST_F(PaintScene, ScatterThrowsShadesOrSubColoursAroundTheFinger) {
  const std::set<uint8_t> shades = {197, 216, 235, 255};  // of the full red
  struct Case {
    const char* name;
    std::vector<Color32> subColors;
  };
  const Case cases[] = {{"shades", {}}, {"sub-colours", {{0, 255, 0, 255}, {0, 0, 255, 255}}}};
  for (const Case& c : cases) {
    Blank();
    if (c.subColors.empty())
      paint->UseScatter(Solid(1, 1, {255, 255, 255, 255}));
    else
      paint->UseScatter(Solid(1, 1, {255, 255, 255, 255}), c.subColors);
    Down(32, 16);
    EXPECT_EQ(Pixel(32, 16), kRed) << c.name;  // the first touch: one plain stamp in the main colour
    for (int i = 1; i <= 30; ++i) Move(32 + (i % 2), 16);
    Up();
    int thrown = 0;
    for (auto [x, y] : Painted()) {
      if (x == 32 && y == 16) continue;
      ++thrown;
      EXPECT_TRUE(x >= 32 - 20 && x <= 33 + 19 && y >= 16 - 20 && y <= 16 + 19) << c.name << ": " << x << "," << y;
      const Color32 p = Pixel(x, y);
      if (c.subColors.empty()) {
        EXPECT_TRUE(shades.count(p.r) && p.g == 0 && p.b == 0) << c.name << ": " << int(p.r) << "," << int(p.g);
      } else {
        EXPECT_THAT(c.subColors, ::testing::Contains(p)) << c.name << ": " << x << "," << y;
      }
    }
    // 0.5 s at one stamp per 0.15 s at most.
    EXPECT_GE(thrown, 2) << c.name;
    EXPECT_LE(thrown, 4) << c.name;
  }
}

TEST_F(PaintScene, AStickerIsPrintedOnlyByPasterAndOnlyOverTheBody) {
  auto sticker = Solid(6, 6, {0, 0, 255, 255});
  // Not a sticker tool yet: Paster prints nothing.
  paint->Paster({0, 0, 0});
  EXPECT_TRUE(Painted().empty());

  paint->UsePaster(sticker, false);
  Down(40, 16);
  Move(44, 16);
  Move(52, 16);
  EXPECT_TRUE(Painted().empty());
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Effect()->isPlaying());
  Up();

  // World (-0.22, 0.05) is texture pixel (10, 21); the 6x6 sticker is anchored at (3, 3).
  paint->Paster({-0.22f + 0.005f, 0.05f + 0.005f, 0});
  Frame();
  std::set<std::pair<int, int>> expected;
  for (int y = 18; y < 24; ++y)
    for (int x = 8; x < 13; ++x) expected.insert({x, y});  // columns 7 and below are off the car
  auto painted = Painted();
  EXPECT_EQ(std::set(painted.begin(), painted.end()), expected);
  EXPECT_EQ(Pixel(10, 21), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(7, 21), kOutside);

  // With automatic stamping, a touch prints the sticker too (but a move does not).
  paint->UsePaster(sticker);
  Down(40, 16);
  Move(50, 16);
  EXPECT_EQ(Pixel(40, 16), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(50, 16), kGrey);
}

TEST_F(PaintScene, ANewTextureReplacesTheQuadAndTheWorkingCopy) {
  Down(30, 16);
  Up();
  // As the car model does: a fresh texture of the same size, filled from a saved picture.
  auto saved = Solid(64, 32, {1, 2, 3, 255});
  auto fresh = std::make_shared<engine::Texture>(64, 32);
  paint->paintTex_ = fresh;
  paint->CreatePaint();
  paint->ReadPaintTex(saved);
  EXPECT_EQ(paint->GetPaintTexture(), fresh);
  EXPECT_EQ(fresh->GetPixel32(30, 16), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(body->GetComponent<engine::MeshRenderer>()->material->mainTexture, fresh);
  Down(40, 16);
  EXPECT_EQ(fresh->GetPixel32(40, 16), kRed);
  EXPECT_EQ(saved->GetPixel32(40, 16), (Color32{1, 2, 3, 255}));
  Up();

  // A smaller body: the quad shrinks and touches map onto the new size.
  auto small = Solid(32, 16, kGrey);
  paint->SetPaintTexture(small);
  EXPECT_EQ(paint->m_Canvas.m_PaintTexWidth, 32);
  EXPECT_NEAR(body->GetComponent<engine::MeshFilter>()->mesh->vertices[2].x, 0.16f, 1e-6f);
  Down(16, 8);  // texture (16, 8) of the old 64x32 layout is the new quad's point (0, 0)
  EXPECT_EQ(small->GetPixel32(0, 0), kRed);
}

// A stamp may wait for the next one before it is laid down; a picture read in the meantime
// must not receive it.
TEST_F(PaintScene, APictureReadIntoThePaintTextureGetsNoStampOfThePictureBefore) {
  paint->m_Canvas.Stamp(30, 16);
  paint->ReadPaintTex(Solid(64, 32, {1, 2, 3, 255}));
  Frame();
  const auto pixels = paint->paintTex_->GetPixels32();
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](Color32 p) { return p == Color32{1, 2, 3, 255}; }));
}

TEST_F(PaintScene, PaintedSpotsReachTheDrawnPictureFrameByFrame) {
  auto& render = engine::RenderSystem::Get();
  render.RequestCapture();
  Frame();  // the GPU copy is made and drawn
  engine::Image image;
  ASSERT_TRUE(render.TakeCapture(image));
  // Two strokes in two frames: the second upload must not undo the first.
  Down(20, 8);
  Up();
  Down(50, 24);
  render.RequestCapture();
  Frame();
  ASSERT_TRUE(render.TakeCapture(image));
  auto screenPixel = [&](float x, float y) {
    engine::Vec2 s = At(x, y);
    const int sx = static_cast<int>(s.x), sy = image.height - 1 - static_cast<int>(s.y);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
    return Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(screenPixel(20, 8), kRed);
  EXPECT_EQ(screenPixel(50, 24), kRed);
  EXPECT_EQ(screenPixel(40, 16), kGrey);
}

TEST(PaintContent, ThePaintColourReadsFromContentAsAColour) {
  game::RegisterComponents();
  std::vector<engine::ContentError> errors;
  auto doc = engine::Content::Parse("paint.json",
                                    R"({ "name": "Body", "components": [ { "type": "AreaPaint",
                                         "_PaintColor": [0, 0.5, 1, 1], "_BrushSize": 8, "_CanAudio": false } ] })",
                                    errors);
  ASSERT_TRUE(doc);
  auto tree = engine::Content::LoadTemplate("paint.json", *doc, errors);
  ASSERT_TRUE(tree) << (errors.empty() ? "" : errors[0].Text());
  EXPECT_TRUE(errors.empty());
  auto* paint = tree->GetComponent<AreaPaint>();
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->paintColor_, (Color32{0, 128, 255, 255}));
  EXPECT_EQ(paint->brushSize_, 8);
  EXPECT_FALSE(paint->canAudio_);
}

}  // namespace
