// Asset and scene packages written by the tests into their own streaming-assets folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/storage/package_format.h"
#include "engine/storage/zip_writer.h"

namespace test {

// Writes FOLDER/NAME + package suffix holding the given entries (path → text).
inline void WritePackage(const std::filesystem::path& folder, const std::string& name,
                         const std::map<std::string, std::string>& entries) {
  std::vector<engine::ZipEntry> zip;
  for (auto& [path, text] : entries) zip.push_back({path, std::vector<uint8_t>(text.begin(), text.end())});
  auto bytes = engine::WriteZip(zip);
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / (name + std::string(engine::kPackageSuffix)), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

}  // namespace test
