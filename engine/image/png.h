// PNG encoding and decoding of RGBA pictures (painted car bodies, downloaded pictures).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/image/image.h"

namespace engine {

// Any PNG colour type is converted to 8-bit RGBA. Pictures whose header claims a side
// longer than maxSide are refused before any pixel memory is allocated; so is damaged data.
// Failures are logged as warnings and return nullopt.
std::optional<Image> DecodePng(std::span<const uint8_t> data, int maxSide = 4096);

// Fast settings (low compression level, one fixed filter): pictures are saved while
// the child waits for the next scene. nullopt (with a warning) for an inconsistent Image.
// A `dotsPerInch` above 0 tells printers the picture's size on paper.
std::optional<std::vector<uint8_t>> EncodePng(const Image& image, int dotsPerInch = 0);

}  // namespace engine
