/*
 * Decodes JPEG bytes to RGBA and passes PNG bytes on to DecodePng. DecodePicture chooses by the
 * leading bytes; DecodeJpeg first lets JpegSize walk the header segments, so that an oversized
 * picture is refused before SDL_image allocates its pixels, then copies the converted surface into
 * an Image. A refusal in either decoder logs a warning and returns nullopt, while JpegSize itself
 * stays silent.
 */
#include "engine/image/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/image/png.h"

namespace engine {

std::optional<PictureSize> JpegSize(std::span<const uint8_t> data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  size_t i = 2;
  while (i + 4 <= data.size()) {
    if (data[i] != 0xFF) return std::nullopt;
    const uint8_t marker = data[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan data before any frame
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      i += 2;
      continue;
    }
    // Big-endian, and it counts its own two bytes but not the marker, so less than 2 is malformed.
    // With bytes 00 10 the length is 16 and the next marker lies 18 bytes on.
    const size_t length = (static_cast<size_t>(data[i + 2]) << 8) | data[i + 3];
    if (length < 2) return std::nullopt;
    // Start of frame: every SOFn except DHT (C4), JPG (C8) and DAC (CC).
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // Height comes before width: after the marker follow length (2), precision (1), height (2)
      // and width (2), 9 bytes in all. Bytes 02 58 03 20 give 600 high and 800 wide.
      if (i + 9 > data.size() || length < 7) return std::nullopt;
      PictureSize size;
      size.height = (data[i + 5] << 8) | data[i + 6];
      size.width = (data[i + 7] << 8) | data[i + 8];
      return size;
    }
    i += 2 + length;
  }
  return std::nullopt;
}

std::optional<Image> DecodeJpeg(std::span<const uint8_t> data, int maxSide) {
  std::optional<PictureSize> size = JpegSize(data);
  if (!size || size->width <= 0 || size->height <= 0) {
    Log::Warning("JPEG refused: no picture size in its header");
    return std::nullopt;
  }
  if (size->width > maxSide || size->height > maxSide) {
    Log::Warning("JPEG refused: " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                 " is larger than " + std::to_string(maxSide) + " on a side");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SDL_Surface* decoded = rw ? IMG_LoadJPG_RW(rw) : nullptr;
  // Closed here because IMG_LoadJPG_RW leaves the stream open.
  if (rw) SDL_RWclose(rw);
  if (!decoded) {
    Log::Warning(std::string("JPEG decode: ") + IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);  // bytes R, G, B, A on any machine
  SDL_FreeSurface(decoded);
  if (!rgba) {
    Log::Warning(std::string("JPEG decode: ") + SDL_GetError());
    return std::nullopt;
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  const size_t row = static_cast<size_t>(image.width) * 4;
  // Row by row, since SDL may pad its rows: pitch is the source step, row the packed one.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * row, pixels + static_cast<size_t>(y) * rgba->pitch, row);
  SDL_FreeSurface(rgba);
  return image;
}

std::optional<Image> DecodePicture(std::span<const uint8_t> data, int maxSide) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (data.size() >= 4 && std::memcmp(data.data(), kPng, 4) == 0) return DecodePng(data, maxSide);
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg(data, maxSide);
  Log::Warning("Picture refused: neither PNG nor JPEG");
  return std::nullopt;
}

}  // namespace engine
