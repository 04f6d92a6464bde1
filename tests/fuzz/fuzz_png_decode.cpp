// Pictures come from storage and downloads: decoding must refuse bad data, not crash,
// and never allocate for a size beyond the limit.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/log.h"
#include "engine/image/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  auto image = engine::DecodePng(std::span<const uint8_t>(data, size), 512);
  if (image && (image->width > 512 || image->height > 512 ||
                image->rgba.size() != size_t(image->width) * image->height * 4))
    __builtin_trap();
  return 0;
}
