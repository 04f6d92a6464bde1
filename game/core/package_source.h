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

struct LocalPackageRead;

// A package file on its way to the game: a local file (the streaming-assets folder or the
// download cache) read through the file layer on a worker thread, or a download from a web
// address. A timed sequence polls it frame by frame; the fields hold once `done` is set.
struct PackageFetch {
  bool done = false;
  bool ok = false;
  std::string error;
  std::vector<uint8_t> bytes;
  uint64_t id = 0;                          // the downloader's request, while it runs
  std::shared_ptr<LocalPackageRead> local;  // the worker's read, while it runs

  // Main thread: takes over a finished worker read. True once done.
  bool Poll();
};

// Waits until the fetch has ended. Takes the fetch by raw pointer: the caller's sequence
// holds it, and no temporary that owns anything lives in the co_await.
engine::WaitUntil UntilFetched(PackageFetch* fetch);

// Package addresses are a base + name + suffix. A base that is a folder path is read
// through the file layer (on Android a relative folder is inside the application package);
// an http or https base is downloaded; an address of any other scheme ("file:" too) is
// refused: local files never go through the downloader.
enum class PackagePlace { Folder, Web, Refused };
PackagePlace PlaceOfPackage(const std::string& url);

// The package at `url`, whole.
std::shared_ptr<PackageFetch> StartPackageFetch(const std::string& url);
// Through the download cache: a cached file of that name and version is read as it is;
// otherwise the package is read or downloaded and kept in the cache. A download goes to a
// file of the cache as it arrives, never whole into memory first, and is read back from there.
std::shared_ptr<PackageFetch> StartCachedPackageFetch(const std::string& url, const std::string& name,
                                                      uint32_t version);
// Drops the fetch: a running download is cancelled, a running read stops at its next piece.
void ReleasePackageFetch(std::shared_ptr<PackageFetch>& fetch);

// Letters, digits and "_-.+" only, not starting with '.': a package name never
// leaves the streaming-assets folder.
bool IsSafePackageName(const std::string& name);

}  // namespace game
