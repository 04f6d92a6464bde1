/*
 * Pins down the byte format that Writer produces and Reader accepts. Values are written one after
 * another without type tags or padding, so a reader has to ask for the same types in the same
 * order. The tests cover round trips at the limits of the types, the exact bytes, and damaged
 * input. A Reader reports damage through Ok() and not by throwing, and once a read has failed it
 * stays failed.
 */
#include "engine/storage/byte_io.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(ByteIo, RoundTripsEveryWidthAtItsLimits) {
  Writer w;
  w.I32(std::numeric_limits<int32_t>::min());
  w.I32(-1);
  w.I64(std::numeric_limits<int64_t>::min());
  w.I64(0x0123456789abcdefll);
  w.F32(-0.0f);
  w.F32(std::numeric_limits<float>::infinity());
  w.F32(1.5e-42f);  // subnormal
  w.Bool(true);
  w.Bool(false);
  w.Text("");
  w.Text("Body20240101120000.png");
  w.Text("\xe8\xbd\xa6 \xf0\x9f\x9a\x97");  // CJK and an emoji

  Reader r(w.Bytes());
  EXPECT_EQ(r.I32(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.I32(), -1);
  EXPECT_EQ(r.I64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(r.I64(), 0x0123456789abcdefll);
  float negZero = r.F32();
  // -0.0f == 0.0f is true, so comparing the values would not notice a lost sign; the bit pattern
  // does.
  EXPECT_EQ(std::bit_cast<uint32_t>(negZero), 0x80000000u);
  EXPECT_EQ(r.F32(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(r.F32(), 1.5e-42f);
  EXPECT_TRUE(r.Bool());
  EXPECT_FALSE(r.Bool());
  EXPECT_EQ(r.Text(), "");
  EXPECT_EQ(r.Text(), "Body20240101120000.png");
  EXPECT_EQ(r.Text(), "\xe8\xbd\xa6 \xf0\x9f\x9a\x97");
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteIo, WritesLittleEndianWithExplicitWidths) {
  Writer w;
  w.I32(0x01020304);
  w.I64(-2);
  w.F32(1.0f);
  w.Bool(true);
  w.Text("ab");
  // Lowest byte first: -2 is 0xfe followed by seven 0xff, and 1.0f has the bits 0x3f800000. Text
  // is a four-byte length, here 2, then its bytes with no terminator. Changing any of this would
  // make data already saved unreadable.
  const std::vector<uint8_t> expected = {4, 3, 2, 1,                                //
                                         0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,  //
                                         0, 0, 0x80, 0x3f,                          //
                                         1,                                         //
                                         2, 0, 0, 0, 'a', 'b'};
  EXPECT_EQ(w.Bytes(), expected);
}

TEST(ByteIo, FailedReadIsStickyAndReturnsZero) {
  // One byte short of the four that I32 needs. The failed read also gives up the three bytes
  // present, so Remaining() drops to 0.
  const std::vector<uint8_t> data = {1, 2, 3};
  Reader r(data);
  EXPECT_EQ(r.I32(), 0);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
  // Even a read that would fit now fails: the record is already damaged.
  EXPECT_FALSE(r.Bool());
  EXPECT_FALSE(r.Ok());
}

TEST(ByteIo, RefusesDamagedFields) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    int field;  // 0 bool, 1 text, 2 count
  } cases[] = {
      {"bool byte 2", {2}, 0},
      {"text longer than data", {5, 0, 0, 0, 'a'}, 1},
      {"text length huge", {0xff, 0xff, 0xff, 0xff}, 1},
      {"lone continuation byte", {1, 0, 0, 0, 0x80}, 1},
      {"overlong slash", {2, 0, 0, 0, 0xc0, 0xaf}, 1},
      {"surrogate", {3, 0, 0, 0, 0xed, 0xa0, 0x80}, 1},
      {"cut multibyte", {2, 0, 0, 0, 0xe8, 0xbd}, 1},
      {"above U+10FFFF", {4, 0, 0, 0, 0xf4, 0x90, 0x80, 0x80}, 1},
      {"count past data", {3, 0, 0, 0, 1, 1}, 2},
      {"count absurd", {0xff, 0xff, 0xff, 0x7f}, 2},
  };
  // A refused field yields an empty value and clears Ok(), so a caller can't mistake damage for
  // content. For example, "count past data" announces 3 elements with 2 bytes left, and is refused
  // before anyone could reserve room for them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r(c.data);
    if (c.field == 0) r.Bool();
    if (c.field == 1) {
      EXPECT_EQ(r.Text(), "");
    }
    if (c.field == 2) {
      EXPECT_EQ(r.Count(), 0u);
    }
    EXPECT_FALSE(r.Ok());
  }
}

TEST(ByteIo, TextLimitIsEnforced) {
  Writer w;
  w.Text("abcdef");
  Reader exact(w.Bytes());
  // The limit is inclusive: six characters pass a limit of 6 and fail one of 5, although the data
  // itself is intact.
  EXPECT_EQ(exact.Text(6), "abcdef");
  Reader over(w.Bytes());
  over.Text(5);
  EXPECT_FALSE(over.Ok());
}

}  // namespace
}  // namespace engine
