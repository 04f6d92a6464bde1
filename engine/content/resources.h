// Resource folders: assets loaded by path ("App", "Prefabs/" + name, "Audios/" + name)
// from the content root, shared while anything holds them, and freed by
// UnloadUnusedAssets once nothing does.
//
// Each asset kind (templates here; sprites, clips, animations in their modules)
// registers a loader that turns a name into an asset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/field_codec.h"

namespace engine {

// Where content files come from: the content folder, or an opened asset package.
class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // Whole file by path relative to the content root ("resources/App.json"); nullopt when absent.
  virtual std::optional<std::string> Read(const std::string& path) const = 0;
  virtual bool Exists(const std::string& path) const = 0;
};

namespace Resources {

// A name or path inside the content root: no "..", "." or empty parts, no leading '/',
// no backslashes, colons or control characters. Load and ReadFile refuse anything else,
// so a name read from content or a download can never reach outside the content.
bool IsSafeName(const std::string& name);

// Content root folder (holds resources/ and scenes/). Resets the cache.
void SetRoot(std::string folder);
const std::string& Root();

// Sources searched before the content folder (asset packages); latest first.
void AddSource(std::shared_ptr<ContentSource> source);
void RemoveSource(const ContentSource* source);
// Any content file, from the folder or a package: larger ones are refused.
inline constexpr uintmax_t kMaxContentFileBytes = 64u << 20;

// Reads a content file from the sources, then the content folder.
std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, std::string& error)>;
void RegisterKind(std::type_index kind, std::string kindName, Loader loader);

// The cached asset, or a newly loaded one; null with `error` set when it cannot load.
std::shared_ptr<Asset> Load(std::type_index kind, const std::string& name, std::string& error);
// As above, logging the error as a warning.
std::shared_ptr<Asset> LoadOrWarn(std::type_index kind, const std::string& name);
template <typename T>
std::shared_ptr<T> Load(const std::string& name) {
  return std::dynamic_pointer_cast<T>(LoadOrWarn(typeid(T), name));
}
// Whatever kind of asset answers to the name (templates first, then the other kinds in
// the order they were registered); null when none does.
std::shared_ptr<Asset> LoadAny(const std::string& name);
// An asset that is already loaded, without loading it.
std::shared_ptr<Asset> Cached(std::type_index kind, const std::string& name);

// Frees every cached asset that nothing else holds; returns how many were freed.
int UnloadUnusedAssets();
int CachedCount();
// Forgets every cached asset and source (between tests and runs).
void Reset();

}  // namespace Resources
}  // namespace engine
