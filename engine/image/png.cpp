/*
 * Converts between PNG bytes and RGBA pictures through libspng, with one context per call and no
 * state shared between calls. Decoding goes from header to side check to pixel buffer to pixels,
 * so an oversized picture costs no pixel memory. Encoding checks the picture, sets options and
 * header, then lets libspng write into a buffer that is copied out and freed. Failures end in a
 * logged warning and nullopt.
 */
#include "engine/image/png.h"

#include <spng.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Lets each early return below free the libspng context.
struct CtxDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

// Ancillary chunks (text, profiles) are skipped by us anyway; this caps what libspng keeps.
constexpr size_t kChunkLimit = 1u << 20;

void Warn(const char* what, int error) {
  Log::Warning(std::string("PNG ") + what + ": " + spng_strerror(error));
}

}  // namespace

std::optional<Image> DecodePng(std::span<const uint8_t> data, int maxSide) {
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) {
    Log::Warning("PNG decode: out of memory");
    return std::nullopt;
  }
  // A bad checksum in a critical chunk fails the decode, while a damaged ancillary chunk is only
  // dropped.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkLimit);
  int err = spng_set_png_buffer(ctx.get(), data.data(), data.size());
  if (err != 0) {
    Warn("decode", err);
    return std::nullopt;
  }

  spng_ihdr ihdr{};
  err = spng_get_ihdr(ctx.get(), &ihdr);
  if (err != 0) {
    Warn("header", err);
    return std::nullopt;
  }
  // A maxSide of zero or less is caught first, since a negative one cast to unsigned would become
  // a huge limit.
  if (maxSide <= 0 || ihdr.width > static_cast<uint32_t>(maxSide) ||
      ihdr.height > static_cast<uint32_t>(maxSide)) {
    Log::Warning("PNG refused: " + std::to_string(ihdr.width) + "x" +
                 std::to_string(ihdr.height) + " is larger than " + std::to_string(maxSide) +
                 " on a side");
    return std::nullopt;
  }

  // Asked for in the same format as the decode below, so the buffer fits exactly: 1024x512 gives
  // 2,097,152 bytes.
  size_t size = 0;
  err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
  if (err != 0) {
    Warn("decode", err);
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(ihdr.width);
  image.height = static_cast<int>(ihdr.height);
  image.rgba.resize(size);
  // SPNG_DECODE_TRNS applies the transparency chunk; without it, palette or colour-key
  // transparency would come out opaque.
  err = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (err != 0) {
    Warn("decode", err);
    return std::nullopt;
  }
  return image;
}

std::optional<std::vector<uint8_t>> EncodePng(const Image& image, int dotsPerInch) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Warning("PNG encode: picture size does not match its pixels");
    return std::nullopt;
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    Log::Warning("PNG encode: out of memory");
    return std::nullopt;
  }
  // Keeps the output in memory, where spng_get_png_buffer fetches it below.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // Level 1 without row filters: measured fastest on painted bodies (about 5 ms for
  // 1024x512) and still smallest there, since flat paint compresses well unfiltered.
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);

  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(image.width);
  ihdr.height = static_cast<uint32_t>(image.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int err = spng_set_ihdr(ctx.get(), &ihdr);
  if (err == 0 && dotsPerInch > 0) {
    // PNG stores pixels per metre: 300 dots per inch is 300 / 0.0254 = 11811.02, stored as 11811.
    const auto perMetre = static_cast<uint32_t>(std::lround(dotsPerInch / 0.0254));
    spng_phys phys{perMetre, perMetre, 1};  // unit 1: the metre
    err = spng_set_phys(ctx.get(), &phys);
  }
  if (err == 0) {
    err = spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE);
  }
  if (err != 0) {
    Warn("encode", err);
    return std::nullopt;
  }
  size_t length = 0;
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &err);
  if (buffer == nullptr) {
    Warn("encode", err);
    return std::nullopt;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  std::vector<uint8_t> png(bytes, bytes + length);
  std::free(buffer);  // the buffer is the caller's, allocated with malloc
  return png;
}

}  // namespace engine
