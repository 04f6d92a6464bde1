// Downloaded pictures: PNG and JPEG by signature, sizes checked from the header first.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/image/picture.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A JPEG start, an application segment and a frame header claiming width × height; no pixels.
std::vector<uint8_t> JpegHeader(int width, int height) {
  return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x0B, 0x08,
          static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height), static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(width), 0x01, 0x01, 0x11, 0x00};
}

TEST(Picture, TheFixtureJpegAndPngDecode) {
  const std::string folder = std::string(TOYCAR_TEST_DIR) + "/fixtures/promo/Texture/";
  auto jpeg = engine::DecodePicture(ReadFile(folder + "dino_band_panel_en.jpg"));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 800);
  EXPECT_EQ(jpeg->height, 300);
  EXPECT_EQ(jpeg->rgba.size(), 800u * 300u * 4u);
  EXPECT_EQ(jpeg->rgba[3], 255);
  // Grass green at the top edge's middle: the channels are in R, G, B order.
  const uint8_t* top = &jpeg->rgba[(20u * 800u + 400u) * 4u];
  EXPECT_GT(top[1], top[0] + 50);
  EXPECT_GT(top[1], top[2] + 50);
  auto png = engine::DecodePicture(ReadFile(folder + "dino_band_button.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 400);
}

TEST(Picture, SizesComeFromTheHeaderAndLargeOnesAreRefusedBeforeDecoding) {
  auto size = engine::JpegSize(JpegHeader(5000, 20));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 5000);
  EXPECT_EQ(size->height, 20);
  engine::Log::SetEcho(false);
  EXPECT_FALSE(engine::DecodePicture(JpegHeader(5000, 20)));
  EXPECT_FALSE(engine::DecodePicture(JpegHeader(20, 4097)));
  EXPECT_FALSE(engine::DecodePicture(JpegHeader(64, 64)));  // the right size, but no pixels
  EXPECT_FALSE(engine::DecodePicture(std::vector<uint8_t>{0xFF, 0xD8, 0xFF}));
  EXPECT_FALSE(engine::DecodePicture(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
  EXPECT_FALSE(engine::DecodePicture({}));
  engine::Log::SetEcho(true);
}

}  // namespace
