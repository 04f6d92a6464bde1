// The download cache of package files: <folder>/<name>@<version><suffix>. Storing a
// version replaces every other cached version of that package.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

class PackageCache final {
 public:
  explicit PackageCache(std::filesystem::path folder);

  // The cached file of exactly this version, if any.
  std::optional<std::filesystem::path> Find(std::string_view name, uint32_t version) const;
  // Atomic write; false (logged) on a bad name or a failed write (older versions then stay).
  bool Store(std::string_view name, uint32_t version, std::span<const uint8_t> bytes);
  // Removes every cached package.
  void Clear();

  // Where Store puts that version; a download may write there itself (atomically) and then
  // call RemoveOtherVersions. Only for plain package names.
  std::filesystem::path FileFor(std::string_view name, uint32_t version) const;
  // Drops every cached version of `name` but `version`. Quiet, so any thread may call it.
  static void RemoveOtherVersions(const std::filesystem::path& folder, std::string_view name, uint32_t version);

  // Letters, digits, '_', '-' and '.' (not first, no ".."), at most 128 bytes.
  static bool IsPlainPackageName(std::string_view name);
  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
};

}  // namespace engine
