// An opened asset or scene package seen as a content source: while it is added to
// the resource folders, templates and scenes read from it resolve their references
// in it first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/sequence.h"
#include "engine/storage/asset_package.h"

namespace game {

class PackageSource final : public engine::ContentSource {
 public:
  explicit PackageSource(std::unique_ptr<engine::AssetPackage> package) : m_package(std::move(package)) {}

  std::optional<std::string> Read(const std::string& path) const override;
  bool Exists(const std::string& path) const override;

  engine::AssetPackage& package() { return *m_package; }
  const engine::AssetPackage& package() const { return *m_package; }

 private:
  std::unique_ptr<engine::AssetPackage> m_package;
};

// A download of a package file, polled by a timed sequence frame by frame.
struct PackageFetch {
  bool done = false;
  bool ok = false;
  std::string error;
  std::vector<uint8_t> bytes;
  uint64_t id = 0;  // the downloader's request, while it runs
};

// Waits until the download has ended. Takes the fetch by raw pointer: the caller's
// sequence holds it, and no temporary that owns anything lives in the co_await.
engine::WaitUntil UntilFetched(const PackageFetch* fetch);

// Plain download of `url`.
std::shared_ptr<PackageFetch> StartPackageFetch(const std::string& url);
// Through the download cache: a cached file of that name and version is read at once,
// otherwise it is downloaded and stored in the cache.
std::shared_ptr<PackageFetch> StartCachedPackageFetch(const std::string& url, const std::string& name,
                                                      uint32_t version);
// Drops the download: a running request is cancelled, its data freed.
void ReleasePackageFetch(std::shared_ptr<PackageFetch>& fetch);

// Letters, digits and "_-.+" only, not starting with '.': a package name never
// leaves the streaming-assets folder.
bool IsSafePackageName(const std::string& name);

}  // namespace game
