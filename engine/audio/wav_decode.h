// Reads a WAV file's sound into 16-bit samples. The bytes may come from a damaged or
// hostile file (a download, a broken package), so every size the file states is checked
// against the bytes that are there before anything is read or allocated: an empty,
// truncated or absurd file gives an error, never a read outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavSound {
  std::vector<int16_t> samples;  // interleaved, whole frames
  int frequency = 0;             // frames per second
  int channels = 0;              // 1 or 2
};

inline constexpr size_t kMaxWavBytes = 256u << 20;
inline constexpr int kMinWavFrequency = 4000;
inline constexpr int kMaxWavFrequency = 192000;

// Uncompressed PCM of 8, 16, 24 or 32 bits, or 32- or 64-bit floating point, mono or
// stereo; null with `error` saying what is wrong for anything else.
std::optional<WavSound> DecodeWav(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
