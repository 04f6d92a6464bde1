// A picture in memory: 8-bit RGBA, rows top to bottom, no padding between rows.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace engine
