/*
 * Decodes the bytes of a WAV file into interleaved 16-bit samples, or explains why it cannot.
 * DecodeWav walks the chunks in file order, has CheckFormat fill and judge the Format when it
 * meets one, and stops at the sound data. Only then does it size the output and let Sample convert
 * one value at a time. Sample checks nothing itself: it relies on CheckFormat for a known encoding
 * and width, and on DecodeWav for staying inside the data.
 */
#include "engine/audio/wav_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would be
  // shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  uint32_t frequency = 0;
  int bits = 0;
};

int16_t Sample(const uint8_t* p, const Format& f) {
  if (f.tag == kFloat) {
    double v = 0;
    if (f.bits == 32) {
      float x;
      std::memcpy(&x, p, sizeof x);  // the file is little-endian, as every target is
      v = x;
    } else {
      std::memcpy(&v, p, sizeof v);
    }
    if (!(v == v)) v = 0;  // NaN is silence
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
  switch (f.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512.
      return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<int16_t>(U16(p));
    case 24:
      // Values are little-endian, so the upper two bytes lie last. Skipping one byte here, or two
      // for 32 bits below, keeps the high 16 bits and drops the rest without rounding.
      return static_cast<int16_t>(U16(p + 1));
    default:
      return static_cast<int16_t>(U16(p + 2));
  }
}

std::string CheckFormat(Format& f, const uint8_t* chunk, uint32_t size) {
  if (size < 16) return "the format chunk is " + std::to_string(size) + " bytes, it needs 16";
  f.tag = U16(chunk);
  f.channels = U16(chunk + 2);
  f.frequency = U32(chunk + 4);
  f.bits = U16(chunk + 14);
  if (f.tag == kExtensible) {
    // The sub-format tag occupies bytes 24 and 25, hence at least 26. It replaces the extensible
    // tag before the checks below, which therefore judge the real encoding.
    if (size < 26) return "the extended format chunk is too short";
    f.tag = U16(chunk + 24);  // the sub-format's first two bytes name the encoding
  }
  if (f.tag != kPcm && f.tag != kFloat) return "encoding " + std::to_string(f.tag) + " is not plain PCM";
  if (f.channels < 1 || f.channels > 2) return std::to_string(f.channels) + " channels (1 or 2 play)";
  if (f.frequency < kMinWavFrequency || f.frequency > kMaxWavFrequency)
    return std::to_string(f.frequency) + " frames per second (" + std::to_string(kMinWavFrequency) + " to " +
           std::to_string(kMaxWavFrequency) + " play)";
  const bool bitsKnown = f.tag == kFloat ? (f.bits == 32 || f.bits == 64)
                                         : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsKnown) return std::to_string(f.bits) + "-bit samples";
  return {};
}

}  // namespace

std::optional<WavSound> DecodeWav(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  if (bytes.size() > kMaxWavBytes) {
    error = "the file is larger than " + std::to_string(kMaxWavBytes >> 20) + " MiB";
    return std::nullopt;
  }
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return std::nullopt;
  }
  Format format;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  size_t at = 12;
  // The first test keeps the unsigned subtraction from wrapping round; the second leaves room for
  // a chunk's 4-byte name and 4-byte size.
  while (at <= bytes.size() && bytes.size() - at >= 8) {  // a pad byte may step past the end
    const uint8_t* header = bytes.data() + at;
    const uint32_t size = U32(header + 4);
    const size_t left = bytes.size() - at - 8;
    if (std::memcmp(header, "data", 4) == 0) {
      if (size > left) {
        error = "truncated: the sound is said to be " + std::to_string(size) + " bytes, " + std::to_string(left) +
                " are there";
        return std::nullopt;
      }
      data = header + 8;
      dataBytes = size;
      // Nothing after the sound is looked at, so the format chunk has to come before it. Of
      // several format chunks ahead of the sound, the last one counts.
      break;
    }
    if (size > left) {
      error = "truncated inside a chunk";
      return std::nullopt;
    }
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (std::string fault = CheckFormat(format, header + 8, size); !fault.empty()) {
        error = "unsupported WAV: " + fault;
        return std::nullopt;
      }
      haveFormat = true;
    }
    // A chunk of 17 bytes moves on by 8 + 17 + 1 = 26. The size is widened first so that a large
    // one cannot overflow 32 bits on a 64-bit build.
    at += 8 + static_cast<size_t>(size) + (size & 1u);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    error = "no format chunk before the sound";
    return std::nullopt;
  }
  if (!data) {
    error = "truncated: no sound data";
    return std::nullopt;
  }
  // CheckFormat has passed by now, so this is at least 1 and the division is defined. For 16-bit
  // stereo it is 4: 10 data bytes give 2 frames, and the last 2 bytes are ignored.
  const size_t frameBytes = static_cast<size_t>(format.bits / 8) * static_cast<size_t>(format.channels);
  const size_t frames = dataBytes / frameBytes;
  if (frames == 0) {
    error = "the sound holds no samples";
    return std::nullopt;
  }
  WavSound sound;
  sound.frequency = static_cast<int>(format.frequency);
  sound.channels = format.channels;
  sound.samples.resize(frames * static_cast<size_t>(format.channels));
  const size_t sampleBytes = static_cast<size_t>(format.bits / 8);
  for (size_t i = 0; i < sound.samples.size(); ++i) sound.samples[i] = Sample(data + i * sampleBytes, format);
  return sound;
}

}  // namespace engine
