#include "engine/image/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

#include "tests/engine/storage/log_capture.h"

namespace engine {
namespace {

Image Noise(int width, int height, unsigned seed) {
  Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  std::mt19937 rng(seed);
  for (auto& byte : image.rgba) byte = static_cast<uint8_t>(rng());
  return image;
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  auto put32 = [&](uint32_t v) {
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A well-formed signature and IHDR claiming the given size, with a tiny IDAT and IEND.
std::vector<uint8_t> CraftedHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<uint8_t>(v >> (8 * i)));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
  PutChunk(png, "IHDR", ihdr);
  PutChunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  PutChunk(png, "IEND", {});
  return png;
}

struct SizeCase {
  int width, height;
};

class PngRoundTrip : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
  const SizeCase size = GetParam();
  Image original = Noise(size.width, size.height, 7);
  std::optional<std::vector<uint8_t>> png = EncodePng(original);
  ASSERT_TRUE(png);
  std::optional<Image> decoded = DecodePng(*png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, size.width);
  EXPECT_EQ(decoded->height, size.height);
  EXPECT_EQ(decoded->rgba, original.rgba);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{3, 7}, SizeCase{64, 1},
                                           SizeCase{1024, 512}));

TEST(Png, FlatPictureCompresses) {
  Image flat{256, 256, std::vector<uint8_t>(256 * 256 * 4, 200)};
  std::optional<std::vector<uint8_t>> png = EncodePng(flat);
  ASSERT_TRUE(png);
  EXPECT_LT(png->size(), flat.rgba.size() / 20);
}

TEST(Png, RefusesOversizedHeaderBeforeDecoding) {
  struct Case {
    uint32_t width, height;
    int maxSide;
  } cases[] = {{5000, 10, 4096}, {10, 5000, 4096}, {4097, 4097, 4096}, {200, 10, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testrec::LogCapture log;
    EXPECT_FALSE(DecodePng(CraftedHeader(c.width, c.height), c.maxSide));
    EXPECT_TRUE(log.Reported("larger than")) << log.All();
  }
}

TEST(Png, RefusesHeaderAtThePngMaximum) {
  testrec::LogCapture log;
  EXPECT_FALSE(DecodePng(CraftedHeader(0x7fffffff, 0x7fffffff), 1 << 30));
  EXPECT_TRUE(log.Reported("PNG"));
}

TEST(Png, HeaderWithinLimitIsNotRefusedForItsSize) {
  // The same crafted file with a small size passes the size check and fails only on its
  // (deliberately empty) pixel data, which shows the refusal above came from the header.
  testrec::LogCapture log;
  EXPECT_FALSE(DecodePng(CraftedHeader(10, 10)));
  EXPECT_FALSE(log.Reported("larger than"));
  EXPECT_TRUE(log.Reported("PNG"));
}

TEST(Png, TruncatedOrCorruptDataNeverDecodesWrongly) {
  Image original = Noise(17, 9, 3);
  std::vector<uint8_t> png = *EncodePng(original);
  testrec::LogCapture log;
  for (size_t length = 0; length < png.size(); ++length) {
    log.Clear();
    std::optional<Image> decoded = DecodePng(std::span<const uint8_t>(png.data(), length));
    // A cut after the pixel data (its checksum is inside the zlib stream) may still decode,
    // but only to the right pixels.
    if (decoded) {
      EXPECT_GE(length, png.size() / 2) << "length " << length;
      EXPECT_EQ(decoded->rgba, original.rgba) << "length " << length;
    } else {
      EXPECT_TRUE(log.Reported("PNG")) << "length " << length;
    }
  }
  for (size_t i = 0; i < png.size(); ++i) {
    std::vector<uint8_t> bad = png;
    bad[i] ^= 0x10;
    std::optional<Image> decoded = DecodePng(bad);
    // Critical chunk CRCs make any flipped bit an error, except in the CRC-free signature
    // bytes, which are checked too.
    EXPECT_FALSE(decoded && decoded->rgba != original.rgba) << "byte " << i;
  }
}

TEST(Png, EncodeRefusesInconsistentImage) {
  testrec::LogCapture log;
  EXPECT_FALSE(EncodePng(Image{4, 4, std::vector<uint8_t>(10)}));
  EXPECT_FALSE(EncodePng(Image{0, 4, {}}));
  EXPECT_TRUE(log.Reported("PNG encode"));
}

}  // namespace
}  // namespace engine
