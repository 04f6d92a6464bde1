// Writes a zip archive (deflate, no zip64) in memory. Entry names are taken as given;
// callers check them (the packaging tool refuses unsafe ones, tests make unsafe ones on
// purpose). Used for asset packages and for the garage backup.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ZipEntry {
  std::string name;  // '/'-separated
  std::vector<uint8_t> data;
};

// nullopt when an entry or the whole archive is too large for a plain zip.
std::optional<std::vector<uint8_t>> WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace engine
