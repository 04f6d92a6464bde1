// A fresh folder under the system temp folder, removed at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace testrec {

// Owns one folder for as long as the object lives. Copying is disabled because two owners would
// both delete the same folder.
class TempDir final {
 public:
  TempDir() {
    std::random_device rd;
    // There is no current test when the object is made outside one, for example during suite
    // set-up, so the name then falls back to "suite".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Names of parameterised tests contain '/', which would turn one folder name into nested
    // folders; the loop below replaces it.
    std::string name = info != nullptr ? std::string(info->name()) : "suite";
    for (char& c : name)
      if (c == '/') c = '_';
    // The random number keeps apart runs of the same test that overlap or left a folder behind.
    m_path = std::filesystem::temp_directory_path() /
             ("toycar-" + name + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() {
    // With an error code, remove_all reports failure without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  // Files whose name begins with `prefix`.
  std::vector<std::filesystem::path> Find(const std::string& prefix) const {
    // Looks only at the top level of the folder, and directory iteration promises no order, so
    // callers should not rely on one.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
  }

 private:
  std::filesystem::path m_path;
};

// A file that cannot be opened reads as an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testrec
