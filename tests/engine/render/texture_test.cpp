// Pixels in and out of textures: coordinates, raw data, PNG, size limits.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/image/png.h"
#include "engine/render/texture.h"

using engine::Color32;
using engine::Texture;

namespace {

TEST(Texture, PixelsAreAddressedFromTheBottomLeft) {
  Texture t(4, 3);
  t.SetPixel32(1, 0, {10, 20, 30, 40});
  EXPECT_EQ(t.GetPixels32()[1], (Color32{10, 20, 30, 40}));
  t.SetPixel(3, 2, {1, 0, 0, 1});
  EXPECT_EQ(t.GetPixels32()[2 * 4 + 3], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t.GetPixel(3, 2).r, 1.0f);
  // Reads outside clamp to the edge; writes outside change nothing.
  EXPECT_EQ(t.GetPixel32(9, 9), t.GetPixel32(3, 2));
  t.SetPixel32(-1, 0, {1, 1, 1, 1});
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{}));
}

TEST(Texture, BulkWritesCheckTheirSize) {
  engine::Log::SetEcho(false);
  Texture t(2, 2);
  std::vector<Color32> four(4, {1, 2, 3, 4}), three(3);
  EXPECT_TRUE(t.SetPixels32(four));
  EXPECT_FALSE(t.SetPixels32(three));
  EXPECT_TRUE(t.SetPixels32(1, 1, 1, 1, std::vector<Color32>{{9, 9, 9, 9}}));
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{9, 9, 9, 9}));
  EXPECT_EQ(t.GetPixel32(0, 1), (Color32{1, 2, 3, 4}));
  EXPECT_FALSE(t.SetPixels32(1, 1, 2, 1, std::vector<Color32>(2)));  // runs off the right edge
  std::vector<uint8_t> raw(16, 7);
  EXPECT_TRUE(t.LoadRawTextureData(raw));
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{7, 7, 7, 7}));
  EXPECT_FALSE(t.LoadRawTextureData(std::vector<uint8_t>(15)));
  engine::Log::SetEcho(true);
}

TEST(Texture, PngRoundTripKeepsEveryPixelAndItsRow) {
  Texture t(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      t.SetPixel32(x, y, {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7, static_cast<uint8_t>(255 - x)});
  auto png = t.EncodeToPNG();
  ASSERT_TRUE(png.has_value());
  // The PNG's first row is the texture's top row.
  auto image = engine::DecodePng(*png);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->rgba[1], 200);  // top-left pixel: y = 2
  Texture back(1, 1);
  ASSERT_TRUE(back.LoadImage(*png));
  ASSERT_EQ(back.width(), 5);
  ASSERT_EQ(back.height(), 3);
  for (size_t i = 0; i < t.GetPixels32().size(); ++i) EXPECT_EQ(back.GetPixels32()[i], t.GetPixels32()[i]) << i;
}

TEST(Texture, OversizedOrDamagedPicturesAreRefusedAndLeaveItUnchanged) {
  engine::Log::SetEcho(false);
  // A valid 1x1 picture whose header is then made to claim 5000x1 (the CRC no longer matters: the size is read first).
  engine::Image one{1, 1, {1, 2, 3, 4}};
  auto png = engine::EncodePng(one);
  ASSERT_TRUE(png.has_value());
  std::vector<uint8_t> big = *png;
  big[16] = 0, big[17] = 0, big[18] = 0x13, big[19] = 0x88;  // width 5000 at offset 16
  Texture t(2, 2);
  t.SetPixel32(0, 0, {9, 9, 9, 9});
  EXPECT_FALSE(t.LoadImage(big));
  EXPECT_FALSE(t.LoadImage(std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{9, 9, 9, 9}));
  engine::Log::SetEcho(true);
}

// A picture turned round on a worker and handed over whole is the same texture as one
// loaded in place; pixels that do not fit the size leave the texture as it was.
TEST(Texture, PixelsTurnedRoundElsewhereAreTakenOverAsTheyWouldLoad) {
  engine::Image image{3, 2, {}};
  for (int i = 0; i < 6; ++i) image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i), 10, 20, 255});
  Texture loaded(1, 1);
  ASSERT_TRUE(loaded.SetImage(image));
  Texture adopted(1, 1);
  ASSERT_TRUE(adopted.AdoptPixels(3, 2, Texture::RowsFromBottom(image)));
  ASSERT_EQ(adopted.width(), 3);
  ASSERT_EQ(adopted.height(), 2);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(adopted.GetPixels32()[i], loaded.GetPixels32()[i]) << i;
  EXPECT_EQ(adopted.GetPixel32(0, 1).r, 0) << "the picture's top row is the texture's top row";

  struct Case {
    const char* what;
    int width, height;
    size_t pixels;
  } refused[] = {{"too few pixels", 3, 2, 5}, {"too many pixels", 3, 2, 7}, {"no width", 0, 2, 0},
                 {"wider than the limit", Texture::kMaxSide + 1, 1, Texture::kMaxSide + 1}};
  for (const Case& c : refused) {
    EXPECT_FALSE(adopted.AdoptPixels(c.width, c.height, std::vector<Color32>(c.pixels))) << c.what;
    EXPECT_EQ(adopted.width(), 3) << c.what;
    EXPECT_EQ(adopted.GetPixel32(2, 0), loaded.GetPixel32(2, 0)) << c.what;
  }
  EXPECT_TRUE(Texture::RowsFromBottom(engine::Image{2, 2, {1, 2, 3}}).empty()) << "bytes that do not fit the size";
}

TEST(Texture, SidesAreKeptWithinTheLimit) {
  Texture t(100000, 0);
  EXPECT_EQ(t.width(), Texture::kMaxSide);
  EXPECT_EQ(t.height(), 1);
}

}  // namespace
