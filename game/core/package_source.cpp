#include "game/core/package_source.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/downloads.h"
#include "engine/platform/background_work.h"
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
  std::string cacheError;  // keeping a copy in the download cache failed (the read still counts)
};

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// "scheme:" before any '/': an address, not a path.
bool HasScheme(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || url.find('/') < colon) return false;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!(std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.')))) return false;
  }
  return true;
}

// What the worker does with the file once it is read. The cache is named by its folder, not
// by the cache object, which lives on the main thread.
struct AfterRead {
  std::filesystem::path cacheFolder;  // empty: keep nothing
  std::filesystem::path cacheFile;    // the cached file of that name and version
  std::string name;
  uint32_t version = 0;
  // The file read is a download of our own (an arrival file of the cache): it is moved into
  // the cache when it is to be kept and read whole, and removed otherwise.
  bool arrival = false;
};

// The worker touches no engine object and logs nothing: it reads and moves files only.
void ReadOnWorker(const std::shared_ptr<LocalPackageRead>& read, const AfterRead& after) {
  read->result = engine::FileStream::ReadAll(read->path, engine::AssetPackage::kMaxPackageBytes, &read->cancelled);
  const bool keep = read->result.ok() && !after.cacheFolder.empty() && !read->cancelled.load();
  std::error_code ec;
  if (after.arrival) {
    if (!keep || !engine::PackageCache::Adopt(after.cacheFolder, read->path, after.name, after.version))
      std::filesystem::remove(read->path, ec);
  } else if (keep) {
    engine::AtomicFileWriter writer(after.cacheFile);
    if (writer.Open() && writer.Write(read->result.bytes) && writer.Commit())
      engine::PackageCache::RemoveOtherVersions(after.cacheFolder, after.name, after.version);
    else
      read->cacheError = writer.error();
  }
}

void StartLocalRead(PackageFetch& fetch, std::string path, AfterRead after = {}) {
  auto read = std::make_shared<LocalPackageRead>();
  read->path = std::move(path);
  fetch.local = read;
  engine::BackgroundWork::Start("package read", [read, after = std::move(after)] {
    ReadOnWorker(read, after);
    read->finished.store(true, std::memory_order_release);
  });
}

void Finish(PackageFetch& f, bool ok, std::string error) {
  f.done = true;
  f.ok = ok;
  f.error = ok ? std::string() : std::move(error);
  if (!ok) f.bytes.clear();
}

// A package from the network goes to an arrival file of the download cache as it comes in,
// never whole into memory, and is then read back like any local package.
void Request(const std::shared_ptr<PackageFetch>& fetch, const std::string& url, AfterRead after) {
  after.arrival = true;
  const std::filesystem::path arrival = DownloadCache().ArrivalFile();
  engine::DownloadRequest request;
  request.url = url;
  request.maxBytes = engine::AssetPackage::kMaxPackageBytes;
  // Packages are large; a slow network still finishes one.
  request.timeout = std::chrono::minutes(10);
  request.toFile = arrival;
  std::weak_ptr<PackageFetch> weak = fetch;
  request.done = [weak, after, arrival](const engine::DownloadResult& result) {
    auto f = weak.lock();
    if (!f) {
      std::error_code ec;
      std::filesystem::remove(arrival, ec);
      return;
    }
    f->id = 0;
    if (!result.ok) {
      Finish(*f, false, result.error.empty() ? "download failed: " + result.url : result.error);
      return;
    }
    StartLocalRead(*f, arrival.string(), after);
  };
  fetch->id = engine::Downloads::Get().Get(std::move(request));
}

}  // namespace

bool PackageFetch::Poll() {
  if (done) return true;
  if (!local || !local->finished.load(std::memory_order_acquire)) return false;
  std::shared_ptr<LocalPackageRead> read = std::move(local);
  if (!read->cacheError.empty()) engine::Log::Warning("Package cache: " + read->cacheError);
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

PackagePlace PlaceOfPackage(const std::string& url) {
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return PackagePlace::Web;
  if (url.empty() || HasScheme(url)) return PackagePlace::Refused;
  return PackagePlace::Folder;
}

namespace {

std::shared_ptr<PackageFetch> Fetch(const std::string& url, AfterRead after) {
  auto fetch = std::make_shared<PackageFetch>();
  switch (PlaceOfPackage(url)) {
    case PackagePlace::Folder: StartLocalRead(*fetch, url, std::move(after)); break;
    case PackagePlace::Web: Request(fetch, url, std::move(after)); break;
    case PackagePlace::Refused:
      Finish(*fetch, false, "refused package address (a folder path, or http or https): " + url);
      break;
  }
  return fetch;
}

}  // namespace

std::shared_ptr<PackageFetch> StartPackageFetch(const std::string& url) { return Fetch(url, {}); }

std::shared_ptr<PackageFetch> StartCachedPackageFetch(const std::string& url, const std::string& name,
                                                      uint32_t version) {
  if (!engine::PackageCache::IsPlainPackageName(name)) return Fetch(url, {});
  engine::PackageCache& cache = DownloadCache();
  if (auto file = cache.Find(name, version)) {
    auto fetch = std::make_shared<PackageFetch>();
    StartLocalRead(*fetch, file->string());
    return fetch;
  }
  return Fetch(url, {cache.Folder(), cache.FileFor(name, version), name, version, false});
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
