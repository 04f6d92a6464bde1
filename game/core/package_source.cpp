#include "game/core/package_source.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/downloads.h"
#include "engine/platform/file_stream.h"
#include "engine/storage/atomic_writer.h"
#include "game/core/services.h"

namespace game {

std::optional<std::string> PackageSource::Read(const std::string& path) const {
  // Every content lookup asks every source: a missing entry is no fault here.
  if (!m_package->IsOpen() || !m_package->Contains(path)) return std::nullopt;
  auto bytes = m_package->Read(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool PackageSource::Exists(const std::string& path) const { return m_package->IsOpen() && m_package->Contains(path); }

// Written by the worker until `finished` is set; read by the main thread only after.
struct LocalPackageRead {
  std::atomic<bool> finished{false};
  std::atomic<bool> cancelled{false};
  engine::FileStream::ReadResult result;
  std::string path;
  std::string storeError;  // copying into the download cache failed (the read still counts)
};

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Where a read package is also kept: the download cache's file for it.
struct CacheCopy {
  std::filesystem::path file;  // empty: keep no copy
  std::filesystem::path folder;
  std::string name;
  uint32_t version = 0;
};

// The worker touches no engine object and logs nothing: it only reads (and copies) files.
void StartLocalRead(PackageFetch& fetch, std::string path, CacheCopy copy = {}) {
  auto read = std::make_shared<LocalPackageRead>();
  read->path = path;
  fetch.local = read;
  std::thread([read, path = std::move(path), copy = std::move(copy)] {
    read->result = engine::FileStream::ReadAll(path, engine::AssetPackage::kMaxPackageBytes, &read->cancelled);
    if (read->result.ok() && !copy.file.empty() && !read->cancelled.load()) {
      engine::AtomicFileWriter writer(copy.file);
      if (writer.Open() && writer.Write(read->result.bytes) && writer.Commit())
        engine::PackageCache::RemoveOtherVersions(copy.folder, copy.name, copy.version);
      else
        read->storeError = writer.error();
    }
    read->finished.store(true, std::memory_order_release);
  }).detach();
}

void Finish(PackageFetch& f, bool ok, std::string error) {
  f.done = true;
  f.ok = ok;
  f.error = ok ? std::string() : std::move(error);
  if (!ok) f.bytes.clear();
}

// `cacheFile` set: the body goes to that file of the download cache, and is then read back.
void Request(const std::shared_ptr<PackageFetch>& fetch, const std::string& url, CacheCopy cache = {}) {
  engine::DownloadRequest request;
  request.url = url;
  request.maxBytes = engine::AssetPackage::kMaxPackageBytes;
  request.toFile = cache.file;
  std::weak_ptr<PackageFetch> weak = fetch;
  request.done = [weak, cache](const engine::DownloadResult& result) {
    auto f = weak.lock();
    if (!f) return;
    f->id = 0;
    if (!result.ok) {
      Finish(*f, false, result.error.empty() ? "download failed: " + result.url : result.error);
      return;
    }
    if (cache.file.empty()) {
      f->bytes = result.body;
      Finish(*f, true, {});
      return;
    }
    engine::PackageCache::RemoveOtherVersions(cache.folder, cache.name, cache.version);
    StartLocalRead(*f, cache.file.string());
  };
  fetch->id = engine::Downloads::Get().Get(std::move(request));
}

}  // namespace

bool PackageFetch::Poll() {
  if (done) return true;
  if (!local || !local->finished.load(std::memory_order_acquire)) return false;
  std::shared_ptr<LocalPackageRead> read = std::move(local);
  if (!read->storeError.empty()) engine::Log::Warning("Package cache: " + read->storeError);
  engine::FileStream::ReadResult& r = read->result;
  if (r.ok()) {
    bytes = std::move(r.bytes);
    Finish(*this, true, {});
  } else if (r.status == engine::FileStream::ReadStatus::TooLarge) {
    Finish(*this, false, "package " + read->path + " is " + r.error);
  } else {
    Finish(*this, false, "cannot read package " + read->path + ": " + r.error);
  }
  return true;
}

engine::WaitUntil UntilFetched(PackageFetch* fetch) {
  return engine::Until([fetch] { return fetch->Poll(); });
}

std::optional<std::string> LocalPackagePath(const std::string& url) {
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return std::nullopt;
  if (StartsWithNoCase(url, "file://")) return url.substr(7);
  return url;
}

std::shared_ptr<PackageFetch> StartPackageFetch(const std::string& url) {
  auto fetch = std::make_shared<PackageFetch>();
  if (auto path = LocalPackagePath(url))
    StartLocalRead(*fetch, *path);
  else
    Request(fetch, url);
  return fetch;
}

std::shared_ptr<PackageFetch> StartCachedPackageFetch(const std::string& url, const std::string& name,
                                                      uint32_t version) {
  auto fetch = std::make_shared<PackageFetch>();
  CacheCopy copy;
  if (engine::PackageCache::IsPlainPackageName(name)) {
    engine::PackageCache& cache = DownloadCache();
    if (auto file = cache.Find(name, version)) {
      StartLocalRead(*fetch, file->string());
      return fetch;
    }
    copy = {cache.FileFor(name, version), cache.Folder(), name, version};
  }
  if (auto path = LocalPackagePath(url))
    StartLocalRead(*fetch, *path, std::move(copy));
  else
    Request(fetch, url, std::move(copy));
  return fetch;
}

void ReleasePackageFetch(std::shared_ptr<PackageFetch>& fetch) {
  if (!fetch) return;
  if (!fetch->done && fetch->id && engine::Engine::HasCurrent()) engine::Downloads::Get().Cancel(fetch->id);
  if (fetch->local) fetch->local->cancelled.store(true);
  fetch.reset();
}

bool IsSafePackageName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '+')) return false;
  return name.find("..") == std::string::npos;
}

}  // namespace game
