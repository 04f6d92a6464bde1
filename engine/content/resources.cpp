/*
 * Turns asset names into shared, cached assets and reads the content files behind them. All state
 * sits in one State object reached through S(). Load tries the cache, then checks the name, then
 * runs the loader registered for the kind and caches what it returns, so a kind has to be
 * registered before its first load. ReadFile asks the sources first and the root folder last. The
 * cache holds a reference of its own, so an unused asset stays until UnloadUnusedAssets, SetRoot
 * or Reset drops it.
 */
#include "engine/content/resources.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/platform/file_stream.h"

namespace engine::Resources {

namespace {

struct KindEntry {
  std::string kindName;
  Loader loader;
};

struct State {
  std::string root = "content";
  std::vector<std::shared_ptr<ContentSource>> sources;
  std::unordered_map<std::type_index, KindEntry> kinds;
  std::vector<std::type_index> kindOrder;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};

State& S() {
  static State state;
  return state;
}

std::string FullPath(const std::string& path) {
  if (S().root.empty()) return path;
  return S().root.back() == '/' ? S().root + path : S().root + "/" + path;
}

}  // namespace

bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 512 || name[0] == '/') return false;
  // Bytes are compared as unsigned because UTF-8 bytes from 0x80 up can be negative as plain char
  // and would then count as below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == ':') return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
  // size, and the empty part refuses the name. For "a" start becomes 2, past the size of 1, and
  // the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

void SetRoot(std::string folder) {
  S().root = std::move(folder);
  S().cache.clear();
}

const std::string& Root() { return S().root; }

void AddSource(std::shared_ptr<ContentSource> source) { S().sources.insert(S().sources.begin(), std::move(source)); }

void RemoveSource(const ContentSource* source) {
  std::erase_if(S().sources, [&](auto& s) { return s.get() == source; });
}

std::optional<std::string> ReadFile(const std::string& path) {
  if (!IsSafeName(path)) return std::nullopt;
  for (auto& source : S().sources)
    if (auto text = source->Read(path)) {
      // The first source that has the file decides. If its copy is too large the read fails here,
      // without trying later sources or the folder.
      if (text->size() <= kMaxContentFileBytes) return text;
      Log::Warning(path + ": " + std::to_string(text->size()) + " bytes, over the limit of a content file");
      return std::nullopt;
    }
  // Through the file layer: on Android a relative content root is inside the application package.
  FileStream::ReadResult file = FileStream::ReadAll(FullPath(path), kMaxContentFileBytes);
  switch (file.status) {
    case FileStream::ReadStatus::Ok: return std::string(file.bytes.begin(), file.bytes.end());
    case FileStream::ReadStatus::Missing: return std::nullopt;
    case FileStream::ReadStatus::TooLarge:
      Log::Warning(path + ": " + std::to_string(file.size) + " bytes, over the limit of a content file");
      return std::nullopt;
    case FileStream::ReadStatus::Failed:
    case FileStream::ReadStatus::Cancelled: Log::Warning(path + ": " + file.error); return std::nullopt;
  }
  return std::nullopt;
}

bool FileExists(const std::string& path) {
  for (auto& source : S().sources)
    if (source->Exists(path)) return true;
  return IsSafeName(path) && FileStream::Exists(FullPath(path));
}

void RegisterKind(std::type_index kind, std::string kindName, Loader loader) {
  // Registering a kind again replaces its loader but keeps its place in the order LoadAny follows.
  if (!S().kinds.count(kind)) S().kindOrder.push_back(kind);
  S().kinds[kind] = {std::move(kindName), std::move(loader)};
}

// Searches the cache under every kind before running a loader, so an asset already loaded under a
// later kind comes ahead of one that an earlier kind could still load. Errors from kinds that fail
// are dropped.
std::shared_ptr<Asset> LoadAny(const std::string& name) {
  for (std::type_index kind : S().kindOrder) {
    if (auto cached = Cached(kind, name)) return cached;
  }
  for (std::type_index kind : S().kindOrder) {
    std::string error;
    if (auto asset = Load(kind, name, error)) return asset;
  }
  return nullptr;
}

std::shared_ptr<Asset> Cached(std::type_index kind, const std::string& name) {
  auto it = S().cache.find({kind, name});
  return it == S().cache.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> Load(std::type_index kind, const std::string& name, std::string& error) {
  if (auto cached = Cached(kind, name)) return cached;
  if (!IsSafeName(name)) {
    error = "\"" + name + "\" is not a resource name";
    return nullptr;
  }
  auto k = S().kinds.find(kind);
  if (k == S().kinds.end()) {
    error = "no loader for this kind of asset (\"" + name + "\")";
    Log::Error(error);
    return nullptr;
  }
  std::shared_ptr<Asset> asset = k->second.loader(name, error);
  if (!asset) {
    if (error.empty()) error = "the " + k->second.kindName + " \"" + name + "\" could not be loaded";
    return nullptr;
  }
  asset->name = name;
  // Only successes are cached, so a name that failed runs its loader again on the next call.
  S().cache[{kind, name}] = asset;
  return asset;
}

std::shared_ptr<Asset> LoadOrWarn(std::type_index kind, const std::string& name) {
  std::string error;
  auto asset = Load(kind, name, error);
  if (!asset) Log::Warning(error);
  return asset;
}

int UnloadUnusedAssets() {
  // Freeing one asset can release others it held (a template holds its sprites): repeat.
  int freed = 0;
  for (bool again = true; again;) {
    again = false;
    for (auto it = S().cache.begin(); it != S().cache.end();) {
      // A count of one is the cache's own reference. If a template is the last other holder of a
      // sprite that sorts before it, the first pass skips the sprite at 2 and frees the template,
      // the second frees the sprite, and the third frees nothing and ends the loop.
      if (it->second.use_count() == 1) {
        it = S().cache.erase(it);
        ++freed;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return freed;
}

int CachedCount() { return static_cast<int>(S().cache.size()); }

// The root folder and the registered kinds are kept, so loading needs no new registration
// afterwards.
void Reset() {
  S().cache.clear();
  S().sources.clear();
}

}  // namespace engine::Resources
