// An open asset package: a zip archive mounted read-only through PhysicsFS, from downloaded
// bytes or from a file of the download cache. Entries are read whole, at once or in the
// background. Closing a package never touches what was already read from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/package_format.h"

namespace engine {

struct PackageMount;

// A background read; poll Done() once per frame, then Take() the bytes.
class PackageRead final {
 public:
  struct Outcome {
    std::optional<std::vector<uint8_t>> bytes;
    std::string error;
  };
  explicit PackageRead(std::future<Outcome> future) : m_future(std::move(future)) {}
  bool Done() const;
  // Waits if not Done(); nullopt (with a warning) when the read failed. Only once.
  std::optional<std::vector<uint8_t>> Take();

 private:
  std::future<Outcome> m_future;
};

class AssetPackage final {
 public:
  // Entries larger than this are refused before they are read: an entry is one content file
  // (a scene, a template, a picture, a clip), and a damaged archive may claim any size.
  static constexpr int64_t kMaxEntryBytes = 64ll << 20;
  static constexpr size_t kMaxPackageBytes = 512u << 20;

  // nullptr (with an error logged) when the data is not a package or holds unsafe paths.
  static std::unique_ptr<AssetPackage> OpenBytes(std::string name, std::vector<uint8_t> bytes);
  // Reads the whole file first, so the file may be removed while the package is open.
  static std::unique_ptr<AssetPackage> OpenFile(std::string name,
                                                const std::filesystem::path& file);
  ~AssetPackage();
  AssetPackage(const AssetPackage&) = delete;
  AssetPackage& operator=(const AssetPackage&) = delete;

  const std::string& Name() const { return m_name; }
  bool IsOpen() const { return m_mount != nullptr; }
  // Unmounts; later reads fail. Background reads already started still complete.
  void Close();

  // Every file entry, sorted, '/'-separated.
  std::vector<std::string> List() const;
  bool Contains(std::string_view entry) const;
  // The length an entry will read as: what the archive claims, which bounds the read (a
  // damaged archive may claim any size). nullopt when missing, unsafe or closed.
  std::optional<int64_t> EntrySize(std::string_view entry) const;
  // nullopt with a warning for a missing entry, an unsafe path or a closed package.
  std::optional<std::vector<uint8_t>> Read(std::string_view entry) const;
  std::unique_ptr<PackageRead> ReadAsync(std::string_view entry) const;

 private:
  AssetPackage(std::string name, std::shared_ptr<PackageMount> mount);
  static std::unique_ptr<AssetPackage> Adopt(std::string name,
                                             std::shared_ptr<PackageMount> mount);

  std::string m_name;
  std::shared_ptr<PackageMount> m_mount;
};

}  // namespace engine
