// Stamps into the byte copy of a body texture: brush shapes, the body's alpha mask,
// clipping at the texture edges, shades, stickers and the upload of what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "game/paint/paint_canvas.h"

using engine::Color32;
using game::PaintCanvas;

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kOutside{7, 7, 7, 0};  // transparent: not the car, whatever its colour bytes say
constexpr Color32 kRed{255, 0, 0, 255};

// 16x16: a body of `body` colour inside a transparent border `border` pixels wide.
std::shared_ptr<engine::Texture> Body(int border, Color32 body = kWhite) {
  auto t = std::make_shared<engine::Texture>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool inside = x >= border && x < 16 - border && y >= border && y < 16 - border;
      t->SetPixel32(x, y, inside ? body : kOutside);
    }
  return t;
}

std::shared_ptr<engine::Texture> Picture(int w, int h, const std::vector<Color32>& rowsFromBottom) {
  auto t = std::make_shared<engine::Texture>(w, h);
  EXPECT_TRUE(t->SetPixels32(rowsFromBottom));
  return t;
}

class Canvas : public ::testing::Test {
 protected:
  void Read(const std::shared_ptr<engine::Texture>& t) {
    texture = t;
    before.assign(t->GetPixels32().begin(), t->GetPixels32().end());
    canvas.PaintOn(t);
  }
  Color32 Before(int x, int y) const { return before[static_cast<size_t>(y) * texture->width() + x]; }
  // Pixels that differ from the texture as it was when the canvas took it.
  std::vector<std::pair<int, int>> Changed() {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < texture->height(); ++y)
      for (int x = 0; x < texture->width(); ++x)
        if (!(canvas.PixelAt(x, y) == Before(x, y))) out.push_back({x, y});
    return out;
  }
  std::shared_ptr<engine::Texture> texture;
  std::vector<Color32> before;
  PaintCanvas canvas;
};

TEST_F(Canvas, ARoundBrushHasAFullCentreAndASoftRimOnePixelWide) {
  // Radius 3: rows as the brush holds them (row 0 lands lowest on the texture).
  // C: the colour's alpha, r: rim alpha 50, .: nothing.
  const char* expected[] = {"......", ".rrrrr", ".rCCCr", ".rCCCr", ".rCCCr", ".rrrrr"};
  canvas.MakeRoundBrush(3, {10, 20, 30, 200});
  ASSERT_EQ(canvas.m_BrushWidth, 6);
  ASSERT_EQ(canvas.m_BrushHeight, 6);
  EXPECT_EQ(canvas.m_BrushWidthHalf, 3);
  EXPECT_EQ(canvas.m_BrushHeightHalf, 3);
  ASSERT_EQ(canvas.m_BrushPixels.size(), 6u * 6 * 4);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const uint8_t* b = &canvas.m_BrushPixels[(i * 6 + j) * 4];
      const char kind = expected[i][j];
      const int alpha = kind == 'C' ? 200 : kind == 'r' ? 50 : 0;
      EXPECT_EQ(b[3], alpha) << "row " << i << " column " << j;
      if (kind != '.') {
        EXPECT_EQ((Color32{b[0], b[1], b[2], 0}), (Color32{10, 20, 30, 0}));
      }
    }
}

TEST_F(Canvas, BrushesWithoutARadiusHoldNothingAndStampNothing) {
  Read(Body(0));
  for (int radius : {0, -3}) {
    canvas.MakeRoundBrush(radius, kRed);
    EXPECT_EQ(canvas.m_BrushWidth, 0);
    EXPECT_TRUE(canvas.m_BrushPixels.empty());
    canvas.Stamp(8, 8);
    EXPECT_TRUE(Changed().empty());
    EXPECT_TRUE(canvas.dirty().empty());
  }
}

TEST_F(Canvas, TheDefaultPencilColoursItsInsideExactlyAndMovesItsRim20Percent) {
  Read(Body(2));
  canvas.MakeRoundBrush(5, kRed);
  canvas.Stamp(8, 8);
  // On white, the rim's green and blue move 20 % towards 0: 255 - 51.
  constexpr Color32 rim{255, 204, 204, 255};
  struct Case {
    int x, y;
    Color32 expected;
  };
  const Case cases[] = {
      {8, 8, kRed},    {6, 6, kRed},    {11, 8, kRed},    {8, 11, kRed},                    // inside
      {8, 12, rim},    {4, 8, rim},     {12, 8, rim},     {8, 4, rim},     {5, 5, rim},    // rim
      {8, 13, kWhite}, {3, 8, kWhite},  {13, 8, kWhite},  {8, 3, kWhite},  {4, 4, kWhite},  // beyond
  };
  for (const Case& c : cases) EXPECT_EQ(canvas.PixelAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(Canvas, TheRimBlendTruncatesTowardsTheOldColour) {
  // Brush alpha 50 gives t = 0.2: 0 + 255 * 0.2 = 51 on black, 100 + 100 * 0.2 = 120 on grey.
  struct Case {
    Color32 body, brush, expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 255}, {255, 255, 255, 255}, {51, 51, 51, 255}},
      {{100, 100, 100, 255}, {200, 0, 100, 255}, {120, 80, 100, 255}},
      {{10, 250, 0, 9}, {0, 0, 255, 255}, {8, 200, 51, 9}},  // the body's alpha byte never changes
  };
  for (const Case& c : cases) {
    Read(Body(0, c.body));
    canvas.MakeRoundBrush(5, c.brush);
    canvas.Stamp(8, 8);
    EXPECT_EQ(canvas.PixelAt(8, 12), c.expected);  // a rim pixel
  }
}

TEST_F(Canvas, BrushAlphaSetsTheBlendStrength) {
  struct Case {
    uint8_t alpha;
    uint8_t expected;  // on a black body, with a white brush
  };
  // t = alpha * 0.004, reaching 1 from 250 up.
  const Case cases[] = {{1, 1}, {100, 102}, {128, 130}, {249, 253}, {250, 255}, {255, 255}};
  for (const Case& c : cases) {
    Read(Body(0, {0, 0, 0, 255}));
    canvas.ReadBrush(*Picture(1, 1, {{255, 255, 255, c.alpha}}));
    canvas.Stamp(3, 3);
    EXPECT_EQ(canvas.PixelAt(3, 3).r, c.expected) << "alpha " << int(c.alpha);
  }
}

TEST_F(Canvas, TransparentBodyPixelsKeepEveryByteUnderEveryStamp) {
  Read(Body(2));
  canvas.MakeRoundBrush(5, kRed);
  const std::pair<int, int> stamps[] = {{1, 8}, {8, 0}, {15, 15}, {0, 0}, {8, 14}};
  for (auto [x, y] : stamps) canvas.Stamp(x, y);
  canvas.ReadBrush(*Picture(2, 1, {{0, 255, 0, 255}, {0, 0, 255, 60}}));
  canvas.StampShaded(1, 1, 0.85f);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (Before(x, y).a == 0) {
        EXPECT_EQ(canvas.PixelAt(x, y), kOutside) << x << "," << y;
      }
  EXPECT_EQ(canvas.PixelAt(2, 8), kRed);  // the body next to it did take the paint
}

TEST_F(Canvas, StampsAreClippedAtEveryEdgeWithoutWrapping) {
  struct Case {
    const char* edge;
    int px, py;
    // The stamp reaches (paintedX, paintedY); nothing outside [xMin, xMax] x [yMin, yMax] changes.
    int paintedX, paintedY;
    int xMin, xMax, yMin, yMax;
  };
  const Case cases[] = {
      {"left", 1, 8, 0, 8, 0, 5, 3, 12},
      {"right", 14, 8, 15, 8, 10, 15, 3, 12},
      {"bottom", 8, 1, 8, 0, 4, 12, 0, 5},
      {"top", 8, 14, 8, 15, 4, 12, 10, 15},
      {"corner", 0, 0, 0, 0, 0, 4, 0, 4},
      {"beyond the left", -4, 8, 0, 8, 0, 0, 6, 10},
  };
  for (const Case& c : cases) {
    Read(Body(0));
    canvas.MakeRoundBrush(5, kRed);
    canvas.Stamp(c.px, c.py);
    EXPECT_NE(canvas.PixelAt(c.paintedX, c.paintedY), kWhite) << c.edge;
    for (auto [x, y] : Changed())
      EXPECT_TRUE(x >= c.xMin && x <= c.xMax && y >= c.yMin && y <= c.yMax) << c.edge << ": " << x << "," << y;
    const game::DirtyRect& d = canvas.dirty();
    EXPECT_GE(d.xMin, 0) << c.edge;
    EXPECT_LE(d.xMax, 16) << c.edge;
    EXPECT_GE(d.yMin, 0) << c.edge;
    EXPECT_LE(d.yMax, 16) << c.edge;
  }
  // Wholly outside: nothing, and nothing to upload.
  Read(Body(0));
  canvas.MakeRoundBrush(5, kRed);
  for (auto [x, y] : {std::pair{-6, 8}, {21, 8}, {8, -6}, {8, 21}}) canvas.Stamp(x, y);
  EXPECT_TRUE(Changed().empty());
  EXPECT_TRUE(canvas.dirty().empty());
}

TEST_F(Canvas, ABrushPictureIsReadWithItsShapeAndRecolouredKeepingIt) {
  // 3x2, anchored at (1, 1): a stamp at (5, 5) covers x 4..6, y 4..5.
  auto picture = Picture(3, 2, {{1, 2, 3, 255}, {4, 5, 6, 0}, {7, 8, 9, 50},  //
                                {10, 11, 12, 0}, {13, 14, 15, 255}, {16, 17, 18, 255}});
  canvas.ReadBrush(*picture);
  EXPECT_EQ(canvas.m_BrushWidth, 3);
  EXPECT_EQ(canvas.m_BrushHeight, 2);
  EXPECT_EQ(canvas.m_BrushWidthHalf, 1);
  EXPECT_EQ(canvas.m_BrushHeightHalf, 1);
  canvas.ApplyColorToBrush({0, 100, 200, 7});
  Read(Body(0, {0, 0, 0, 255}));
  canvas.Stamp(5, 5);
  struct Case {
    int x, y;
    Color32 expected;
  };
  const Case cases[] = {
      {4, 4, {0, 100, 200, 255}}, {5, 4, {0, 0, 0, 255}},       {6, 4, {0, 20, 40, 255}},
      {4, 5, {0, 0, 0, 255}},     {5, 5, {0, 100, 200, 255}},   {6, 5, {0, 100, 200, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(canvas.PixelAt(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(Changed().size(), 4u);
}

TEST_F(Canvas, ShadedStampsDarkenTheBrushColour) {
  struct Case {
    int k;
    uint8_t expected;
  };
  // The scatter tool's four shades of a full red on black: truncate(255 * (k * 0.075 + 0.7)).
  for (Case c : {Case{1, 197}, Case{2, 216}, Case{3, 235}, Case{4, 255}}) {
    Read(Body(0, {0, 0, 0, 255}));
    canvas.ReadBrush(*Picture(1, 1, {kRed}));
    canvas.StampShaded(2, 2, c.k * 0.075f + 0.7f);
    EXPECT_EQ(canvas.PixelAt(2, 2), (Color32{c.expected, 0, 0, 255})) << "shade " << c.k;
  }
}

TEST_F(Canvas, AStickerPrintsInItsOwnColoursAndOnlyOverTheBody) {
  // 4x4 sticker: opaque blue with a half-transparent green column and a transparent red corner.
  std::vector<Color32> sticker(16, {0, 0, 255, 255});
  for (int y = 0; y < 4; ++y) sticker[y * 4 + 2] = {0, 255, 0, 128};
  sticker[15] = {255, 0, 0, 0};
  canvas.ReadBrush(*Picture(4, 4, sticker));
  Read(Body(2, {100, 100, 100, 255}));
  // Anchored at (2, 2): printed at (3, 8) it covers x 1..4, half of it over the transparent border.
  canvas.Stamp(3, 8);
  // 128 * 0.004 = 0.512: 100 + 155 * 0.512 = 179, 100 - 100 * 0.512 = 48.
  constexpr Color32 blue{0, 0, 255, 255}, green{48, 179, 48, 255}, grey{100, 100, 100, 255};
  struct Case {
    int x, y;
    Color32 expected;
  };
  const Case cases[] = {
      {1, 7, kOutside}, {1, 8, kOutside}, {2, 7, blue},  {3, 7, green}, {4, 7, blue}, {2, 9, blue},
      {3, 9, green},    {4, 9, grey},     {5, 8, grey},  {2, 5, grey},  {2, 10, grey},
  };
  for (const Case& c : cases) EXPECT_EQ(canvas.PixelAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(Canvas, StampsPaintTheTextureAndTheUploadSendsWhatChangedUntilItsPictureChangesSize) {
  Read(Body(0));
  canvas.MakeRoundBrush(2, kRed);
  canvas.Stamp(3, 3);
  canvas.Stamp(12, 10);
  const game::DirtyRect d = canvas.dirty();
  EXPECT_EQ(d.xMin, 1);
  EXPECT_EQ(d.yMin, 1);
  EXPECT_EQ(d.xMax, 14);
  EXPECT_EQ(d.yMax, 12);
  ASSERT_TRUE(canvas.Upload());
  EXPECT_TRUE(canvas.dirty().empty());
  // Every stamp is in the texture itself, the last one too.
  EXPECT_EQ(texture->GetPixel32(3, 3), kRed);
  EXPECT_EQ(texture->GetPixel32(12, 10), kRed);
  EXPECT_EQ(Changed().size(), static_cast<size_t>(std::count_if(texture->GetPixels32().begin(),
                                                                 texture->GetPixels32().end(),
                                                                 [](Color32 p) { return p.r == 255 && p.g != 255; })));

  // The picture replaced by one of another size: the canvas writes nothing into it.
  engine::Log::SetEcho(false);
  std::vector<std::string> log;
  int token = engine::Log::Subscribe([&](engine::LogLevel, const std::string& text) { log.push_back(text); });
  canvas.Stamp(4, 4);  // waits, to be laid down on the old picture that is no longer there
  ASSERT_TRUE(texture->AdoptPixels(8, 16, std::vector<Color32>(8 * 16, kWhite)));
  canvas.Stamp(5, 5);
  canvas.StampShaded(5, 5, 0.8f);
  EXPECT_FALSE(canvas.Upload());
  EXPECT_TRUE(std::all_of(texture->GetPixels32().begin(), texture->GetPixels32().end(),
                          [](Color32 p) { return p == kWhite; }));
  EXPECT_EQ(canvas.PixelAt(5, 5), (Color32{}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("8x16"), std::string::npos) << log[0];
  engine::Log::Unsubscribe(token);
  engine::Log::SetEcho(true);

  // Taken again, it is painted at its new size.
  canvas.PaintOn(texture);
  canvas.Stamp(4, 8);
  EXPECT_TRUE(canvas.Upload());
  EXPECT_EQ(texture->GetPixel32(4, 8), kRed);
}

}  // namespace

namespace {

// The painting rule pixel by pixel: p = trunc(p + (b - p) * t), t = clamp(a * strength, 0, 1),
// alpha bytes kept, transparent body pixels and brush pixels skipped, clipped at the edges.
void ReferenceStamp(std::vector<Color32>& body, int width, int height, const PaintCanvas& brush, int px, int py,
                    float strength = 0.004f) {
  for (int i = 0; i < brush.m_BrushHeight; ++i)
    for (int j = 0; j < brush.m_BrushWidth; ++j) {
      const int x = px - brush.m_BrushWidthHalf + j, y = py - brush.m_BrushHeightHalf + i;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const uint8_t* b = &brush.m_BrushPixels[(static_cast<size_t>(i) * brush.m_BrushWidth + j) * 4];
      Color32& p = body[static_cast<size_t>(y) * width + x];
      if (b[3] == 0 || p.a == 0) continue;
      const float t = std::clamp(b[3] * strength, 0.0f, 1.0f);
      p.r = static_cast<uint8_t>(p.r + (b[0] - p.r) * t);
      p.g = static_cast<uint8_t>(p.g + (b[1] - p.g) * t);
      p.b = static_cast<uint8_t>(p.b + (b[2] - p.b) * t);
    }
}

}  // namespace

TEST_F(Canvas, StampsMatchThePaintingRuleForEveryBrushAndPlaceEvenAtTheEdges) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<uint8_t>(seed >> 24);
  };
  // A picture brush with many colours and strengths (more than the canvas keeps tables
  // for), holes, and pixels at full strength.
  std::vector<Color32> picture(7 * 5);
  for (auto& b : picture) {
    const uint8_t a = next();
    b = {next(), next(), next(), static_cast<uint8_t>(a < 30 ? 0 : a > 220 ? 250 + a % 6 : a)};
  }
  struct Case {
    const char* name;
    int radius;  // 0: the picture brush
    Color32 color;
  };
  const Case cases[] = {
      {"pencil", 5, kRed},         {"tiny", 1, {9, 200, 77, 255}}, {"soft inside", 4, {250, 3, 128, 120}},
      {"large", 9, {0, 0, 255, 255}}, {"picture", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.radius > 0)
      canvas.MakeRoundBrush(c.radius, c.color);
    else
      canvas.ReadBrush(*Picture(7, 5, picture));
    // The same brush on bodies of two widths: row offsets must follow the body.
    for (auto [w, h] : {std::pair{37, 23}, std::pair{20, 31}}) {
      std::vector<Color32> start(static_cast<size_t>(w) * h);
      for (auto& p : start) p = {next(), next(), next(), static_cast<uint8_t>(next() < 40 ? 0 : next() | 1)};
      Read(Picture(w, h, start));
      std::vector<Color32> expected = start;
      for (int py = -11; py < h + 11; py += 4)
        for (int px = -12; px < w + 12; px += 5) {
          canvas.Stamp(px, py);
          ReferenceStamp(expected, w, h, canvas, px, py);
        }
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (!(canvas.PixelAt(x, y) == expected[static_cast<size_t>(y) * w + x]) && ++wrong <= 5)
            ADD_FAILURE() << w << "x" << h << " pixel " << x << "," << y;
      EXPECT_EQ(wrong, 0) << w << "x" << h;
    }
  }
}

// Strokes as fingers draw them: small steps in every direction, the same place twice,
// stamps that leave the picture and come back, the picture read in the middle of a
// stroke, and the colour or the strength changed between two stamps. Each stamp may
// leave out what its neighbours paint over; the picture must still be the rule's.
TEST_F(Canvas, StrokesMatchThePaintingRuleStampByStamp) {
  uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  // Two colours, each both at full strength and blended, so that a blended pixel lands on
  // one that the stamp before replaced with its own colour, and with the other.
  const Color32 colours[] = {{250, 40, 10, 0}, {250, 200, 90, 0}};  // one red: the colours differ in the other bytes
  std::vector<Color32> picture(6 * 6);
  for (auto& b : picture) {
    b = colours[next() % 2];
    const uint32_t k = next() % 4;
    b.a = static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 255 : k == 2 ? 60 : 140);
  }
  struct Case {
    const char* name;
    int radius;  // 0: the two-colour picture brush
    Color32 color;
    int step;  // longest step of the finger between stamps
  };
  const Case cases[] = {
      {"pencil", 5, kRed, 4},
      {"pencil, long steps", 5, kRed, 11},
      {"large", 9, {0, 0, 255, 255}, 6},
      {"soft inside", 4, {250, 3, 128, 120}, 3},
      {"two colours", 0, {}, 3},
  };
  constexpr int w = 41, h = 29;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.m_AlphaStrength = 0.004f;
    if (c.radius > 0)
      canvas.MakeRoundBrush(c.radius, c.color);
    else
      canvas.ReadBrush(*Picture(6, 6, picture));
    std::vector<Color32> start(static_cast<size_t>(w) * h);
    for (auto& p : start) p = {static_cast<uint8_t>(next()), static_cast<uint8_t>(next()), 70, static_cast<uint8_t>(next() % 9 ? 255 : 0)};
    Read(Picture(w, h, start));
    std::vector<Color32> expected = start;
    int x = w / 2, y = h / 2, wrong = 0;
    for (int k = 0; k < 600; ++k) {
      const int span = 2 * c.step + 1;
      x = std::clamp(x + static_cast<int>(next() % span) - c.step, -8, w + 8);
      y = std::clamp(y + static_cast<int>(next() % span) - c.step, -8, h + 8);
      if (k % 97 == 50) {
        // A change between two stamps: of the strength, or of the colour.
        canvas.m_AlphaStrength = k % 2 ? 0.006f : 0.004f;
        if (c.radius > 0) canvas.ApplyColorToBrush({static_cast<uint8_t>(next()), 9, static_cast<uint8_t>(next()), 0});
      }
      canvas.Stamp(x, y);
      PaintCanvas rule;  // the brush as the canvas now holds it, for the rule
      rule.m_BrushWidth = canvas.m_BrushWidth;
      rule.m_BrushHeight = canvas.m_BrushHeight;
      rule.m_BrushWidthHalf = canvas.m_BrushWidthHalf;
      rule.m_BrushHeightHalf = canvas.m_BrushHeightHalf;
      rule.m_BrushPixels = canvas.m_BrushPixels;
      ReferenceStamp(expected, w, h, rule, x, y, canvas.m_AlphaStrength);
      if (k % 41 == 0 || k == 599)
        for (int py = 0; py < h; ++py)
          for (int px = 0; px < w; ++px)
            if (!(canvas.PixelAt(px, py) == expected[static_cast<size_t>(py) * w + px]) && ++wrong <= 5)
              ADD_FAILURE() << "after stamp " << k << ", pixel " << px << "," << py;
    }
    EXPECT_EQ(wrong, 0);
  }
}
