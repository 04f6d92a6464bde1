// Sounds come from content packages that may be damaged: decoding must refuse bad data,
// not crash, and never read past the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/wav_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto sound = engine::DecodeWav(std::span<const uint8_t>(data, size), error);
  if (sound && (sound->channels < 1 || sound->channels > 2 || sound->samples.empty() ||
                sound->samples.size() % static_cast<size_t>(sound->channels) != 0 ||
                sound->frequency < engine::kMinWavFrequency || sound->frequency > engine::kMaxWavFrequency ||
                sound->samples.size() > size))
    __builtin_trap();
  if (!sound && error.empty()) __builtin_trap();
  return 0;
}
