// Downloaded pictures (PNG or JPEG) decoded to RGBA, with their size checked from the
// header before any pixel memory is allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/image/image.h"

namespace engine {

// Width and height from a JPEG's frame header; nullopt when none is found before the data ends.
struct PictureSize {
  int width = 0;
  int height = 0;
};
std::optional<PictureSize> JpegSize(std::span<const uint8_t> data);

// A JPEG whose header claims a side longer than maxSide is refused before decoding.
std::optional<Image> DecodeJpeg(std::span<const uint8_t> data, int maxSide = 4096);

// PNG or JPEG by their signatures; anything else is refused. Failures are logged as warnings.
std::optional<Image> DecodePicture(std::span<const uint8_t> data, int maxSide = 4096);

}  // namespace engine
