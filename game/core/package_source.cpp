#include "game/core/package_source.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/net/downloads.h"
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

namespace {

void Request(const std::shared_ptr<PackageFetch>& fetch, const std::string& url,
             std::function<void(PackageFetch&)> stored) {
  engine::DownloadRequest request;
  request.url = url;
  request.maxBytes = engine::AssetPackage::kMaxPackageBytes;
  std::weak_ptr<PackageFetch> weak = fetch;
  request.done = [weak, stored](const engine::DownloadResult& result) {
    auto f = weak.lock();
    if (!f) return;
    f->done = true;
    f->id = 0;
    f->ok = result.ok;
    f->error = result.ok ? std::string() : (result.error.empty() ? "download failed: " + result.url : result.error);
    f->bytes = result.body;
    if (f->ok && stored) stored(*f);
  };
  fetch->id = engine::Downloads::Get().Get(std::move(request));
}

}  // namespace

engine::WaitUntil UntilFetched(const PackageFetch* fetch) {
  return engine::Until([fetch] { return fetch->done; });
}

std::shared_ptr<PackageFetch> StartPackageFetch(const std::string& url) {
  auto fetch = std::make_shared<PackageFetch>();
  Request(fetch, url, {});
  return fetch;
}

std::shared_ptr<PackageFetch> StartCachedPackageFetch(const std::string& url, const std::string& name,
                                                      uint32_t version) {
  auto fetch = std::make_shared<PackageFetch>();
  const bool cacheable = engine::PackageCache::IsPlainPackageName(name);
  if (cacheable) {
    if (auto file = DownloadCache().Find(name, version)) {
      std::ifstream in(*file, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (in.good() || in.eof()) {
        fetch->done = fetch->ok = true;
        fetch->bytes = std::move(bytes);
        return fetch;
      }
    }
  }
  Request(fetch, url, [name, version, cacheable](PackageFetch& f) {
    if (cacheable) DownloadCache().Store(name, version, f.bytes);
  });
  return fetch;
}

void ReleasePackageFetch(std::shared_ptr<PackageFetch>& fetch) {
  if (!fetch) return;
  if (!fetch->done && fetch->id && engine::Engine::HasCurrent()) engine::Downloads::Get().Cancel(fetch->id);
  fetch.reset();
}

bool IsSafePackageName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '+')) return false;
  return name.find("..") == std::string::npos;
}

}  // namespace game
