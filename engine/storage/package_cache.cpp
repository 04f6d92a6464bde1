/*
 * Keeps package files in one folder, with name and version encoded in the file name, so the folder
 * listing is the only index. A package enters either as bytes through Store or as a finished
 * arrival file through Adopt. Both put the new file in place first and only then call
 * RemoveOtherVersions, so a failure leaves the older versions usable. Names are checked before
 * they become part of a path, except in FileFor and RemoveOtherVersions, which rely on their
 * caller for that.
 */
#include "engine/storage/package_cache.h"

#include <atomic>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/package_format.h"

namespace engine {

namespace {
std::string CachedName(std::string_view name, uint32_t version) {
  return std::string(name) + "@" + std::to_string(version) + std::string(kPackageSuffix);
}
}  // namespace

PackageCache::PackageCache(std::filesystem::path folder) : m_folder(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  if (ec) Log::Warning("Package cache " + m_folder.string() + ": " + ec.message());
}

// Without separators a name cannot lead out of the cache folder, and since '@' is refused too, the
// version always starts at the only '@' in a cached name.
bool PackageCache::IsPlainPackageName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

std::filesystem::path PackageCache::FileFor(std::string_view name, uint32_t version) const {
  return m_folder / CachedName(name, version);
}

std::filesystem::path PackageCache::ArrivalFile() const {
  // One counter serves all caches of the process, and being atomic it gives concurrent callers
  // different numbers. Each call makes a new name, so keep the returned path instead of asking
  // again.
  static std::atomic<uint64_t> next{0};
  return m_folder / (".arriving-" + std::to_string(++next) + ".part");
}

bool PackageCache::Adopt(const std::filesystem::path& folder, const std::filesystem::path& arrival,
                         std::string_view name, uint32_t version) {
  if (!IsPlainPackageName(name)) return false;
  std::error_code ec;
  // Both paths lie in the same folder, so this is a plain rename without copying; an existing file
  // of the same version is replaced.
  std::filesystem::rename(arrival, folder / CachedName(name, version), ec);
  if (ec) return false;
  RemoveOtherVersions(folder, name, version);
  return true;
}

std::optional<std::filesystem::path> PackageCache::Find(std::string_view name,
                                                        uint32_t version) const {
  if (!IsPlainPackageName(name)) return std::nullopt;
  std::filesystem::path file = FileFor(name, version);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

bool PackageCache::Store(std::string_view name, uint32_t version,
                         std::span<const uint8_t> bytes) {
  if (!IsPlainPackageName(name)) {
    Log::Warning("Package cache: refused package name '" + std::string(name) + "'");
    return false;
  }
  std::filesystem::path file = FileFor(name, version);
  if (!WriteFileAtomic(file, bytes)) return false;

  RemoveOtherVersions(m_folder, name, version);
  return true;
}

void PackageCache::RemoveOtherVersions(const std::filesystem::path& folder, std::string_view name,
                                       uint32_t version) {
  const std::string keep = CachedName(name, version);
  // The '@' keeps longer names apart: with "car@" as prefix, "cart@2" does not match.
  const std::string prefix = std::string(name) + "@";
  std::error_code ec;
  // Paths are gathered first and deleted afterwards, because whether a running directory iteration
  // notices removals is unspecified. A file that cannot be deleted is skipped and stays until a
  // later cleanup.
  std::vector<std::filesystem::path> older;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string other = entry.path().filename().string();
    if (other != keep && other.starts_with(prefix) && other.ends_with(kPackageSuffix)) older.push_back(entry.path());
  }
  for (const auto& path : older) std::filesystem::remove(path, ec);
}

void PackageCache::Clear() {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec))
    if (entry.path().filename().string().ends_with(kPackageSuffix)) files.push_back(entry.path());
  for (const auto& path : files) std::filesystem::remove(path, ec);
}

}  // namespace engine
