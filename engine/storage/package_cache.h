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

  // Where Store puts that version. Only for plain package names.
  std::filesystem::path FileFor(std::string_view name, uint32_t version) const;
  // A file of its own in the cache folder for a package on its way (a download goes there as
  // it arrives): no cached version, so Clear leaves it alone; its owner removes it or moves
  // it in with Adopt. Hidden, numbered afresh in every run.
  std::filesystem::path ArrivalFile() const;

  // These may run on any thread (they log nothing and take the folder, not the cache):
  // Drops every cached version of `name` but `version`.
  static void RemoveOtherVersions(const std::filesystem::path& folder, std::string_view name, uint32_t version);
  // Renames `arrival` (a file of `folder`) to the cached `version` of `name` and drops the
  // other versions. False when the rename fails; the arrival then stays where it was.
  static bool Adopt(const std::filesystem::path& folder, const std::filesystem::path& arrival, std::string_view name,
                    uint32_t version);

  // Letters, digits, '_', '-' and '.' (not first, no ".."), at most 128 bytes.
  static bool IsPlainPackageName(std::string_view name);
  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
};

}  // namespace engine
