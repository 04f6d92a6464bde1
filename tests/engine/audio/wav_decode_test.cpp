// Sound files as a damaged package or a broken copy of the content may hold them: each is
// refused with a reason, never read past its end; the formats the bake writes decode.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_decode.h"

namespace engine {
namespace {

// The defaults describe plain 16-bit mono, so a case names only the members in which it differs.
struct Layout {
  uint16_t encoding = 1;
  uint16_t channels = 1;
  uint32_t frequency = 8000;
  uint16_t bits = 16;
};

// WAV stores numbers with the low byte first, whatever the order of the machine: 0x1234 is written
// as 34 12.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A WAV file of `layout` whose data chunk says `declared` bytes and holds `sound`.
std::string Wav(const Layout& layout, const std::string& sound, uint32_t declared) {
  std::string fmt;
  Put16(fmt, layout.encoding);
  Put16(fmt, layout.channels);
  Put32(fmt, layout.frequency);
  // Multiplied in 64 bits because the absurd rate of 4,000,000,000 already passes 32 bits when
  // doubled; the cast then cuts the result to the width of the field.
  Put32(fmt, static_cast<uint32_t>(uint64_t{layout.frequency} * layout.channels * layout.bits / 8));
  // The bytes of one frame, a sample for each channel: 16-bit stereo gives 2 * 16 / 8 = 4.
  Put16(fmt, static_cast<uint16_t>(layout.channels * layout.bits / 8));
  Put16(fmt, layout.bits);
  std::string body = "WAVEfmt ";
  Put32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt + "data";
  Put32(body, declared);
  body += sound;
  std::string file = "RIFF";
  // Counts the bytes really present after this field, even when `declared` is untrue, so the data
  // chunk is the only part that lies.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}
std::string Wav(const Layout& layout, const std::string& sound) {
  return Wav(layout, sound, static_cast<uint32_t>(sound.size()));
}

std::string Samples16(std::vector<int16_t> v) {
  std::string s(v.size() * 2, '\0');
  // Copied in the machine's own byte order, so the expected samples hold on a little-endian
  // machine.
  std::memcpy(s.data(), v.data(), s.size());
  return s;
}

TEST(WavDecode, BrokenFilesAreRefusedWithAReason) {
  // Four samples of 2 bytes, which is why the truncated case reports 8. A whole file has a 44-byte
  // header: cut at 30 it ends inside the format chunk, and at 36 just before the data chunk. Six
  // channels of 8 bits get three tones, 24 bytes or four whole frames, so that only the channel
  // count is at fault.
  const std::string tone = Samples16({0, 1000, -1000, 2000});
  struct Broken {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Broken> table = {
      {"empty file", "", "the file is empty"},
      {"not a WAV", "RIFF but not really", "not a WAV file"},
      {"empty data chunk", Wav({}, ""), "the sound holds no samples"},
      {"truncated data", Wav({}, tone, 4000), "truncated: the sound is said to be 4000 bytes, 8 are there"},
      {"cut inside the header", Wav({}, tone).substr(0, 30), "truncated inside a chunk"},
      {"no data chunk", Wav({}, tone).substr(0, 36), "truncated: no sound data"},
      {"an odd-sized last chunk without its pad byte", Wav({}, tone).substr(0, 36) + std::string("LIST\1\0\0\0x", 9),
       "truncated: no sound data"},
      {"zero channels", Wav({.channels = 0}, tone), "0 channels"},
      {"six channels", Wav({.channels = 6, .bits = 8}, tone + tone + tone), "6 channels"},
      {"absurd rate", Wav({.frequency = 4000000000u}, tone), "4000000000 frames per second"},
      {"no rate", Wav({.frequency = 0}, tone), "0 frames per second"},
      {"compressed", Wav({.encoding = 2}, tone), "encoding 2 is not plain PCM"},
      {"odd sample size", Wav({.bits = 12}, tone), "12-bit samples"},
      {"half a frame", Wav({.channels = 2}, tone.substr(0, 2)), "the sound holds no samples"},
  };
  for (const Broken& c : table) {
    std::string error;
    // Both are required: no clip, and an error that contains the reason; the message may say more
    // around it.
    EXPECT_EQ(AudioClip::FromWav(c.bytes, error), nullptr) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(WavDecode, PlainEncodingsDecodeToSixteenBits) {
  struct Plain {
    const char* what;
    Layout layout;
    std::string sound;
    std::vector<int16_t> samples;
  };
  float floats[3] = {0.5f, -2.0f, 0.0f};
  std::string floatBytes(sizeof floats, '\0');
  std::memcpy(floatBytes.data(), floats, sizeof floats);
  // Strings with zero bytes in them need their length given, or they would end at the first one.
  // Eight-bit sound is unsigned around 128, so 0x80 is silence and 0xff is 127 steps up, scaled by
  // 256. From 24 bits the upper 16 are kept. The float 0.5 becomes 16384, and -2 is held at full
  // scale, -32767. Three samples in stereo make one frame and a half, of which two samples stay.
  const std::vector<Plain> table = {
      {"16-bit mono", {}, Samples16({0, 1000, -1000}), {0, 1000, -1000}},
      {"8-bit stereo", {.channels = 2, .bits = 8}, std::string("\x80\xff\x00\x80", 4), {0, 127 * 256, -128 * 256, 0}},
      {"24-bit", {.bits = 24}, std::string("\x00\x34\x12\xff\xff\xff", 6), {0x1234, -1}},
      {"float", {.encoding = 3, .bits = 32}, floatBytes, {16384, -32767, 0}},
      {"a trailing half frame is dropped", {.channels = 2}, Samples16({1, 2, 3}), {1, 2}},
  };
  for (const Plain& c : table) {
    std::string error;
    auto clip = AudioClip::FromWav(Wav(c.layout, c.sound), error);
    // Stops the test at a refused file, since the checks after it read through the clip.
    ASSERT_NE(clip, nullptr) << c.what << ": " << error;
    EXPECT_EQ(clip->samples(), c.samples) << c.what;
    EXPECT_EQ(clip->channels(), c.layout.channels) << c.what;
    EXPECT_EQ(clip->frequency(), static_cast<int>(c.layout.frequency)) << c.what;
  }
}

}  // namespace
}  // namespace engine
