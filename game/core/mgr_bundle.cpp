/*
 * Keeps a map of open asset packages by name and loads single assets out of them. A load finds its
 * package in the map or first runs the opening sequence, which downloads the bytes, wraps them as
 * a content source and enters them in the map. It then picks an entry, reads it, builds the asset
 * and hands it to the handler. The sequences return no result: success of an opening shows only in
 * Contains. Since a package can be closed during any wait, each step after one checks the map or
 * the Clear counter again before it goes on.
 */
#include "game/core/mgr_bundle.h"

#include <filesystem>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/core/services.h"

namespace game {

using engine::Sequence;

namespace {

// Works without a folder or an extension too: rfind then gives npos, so the first substr starts at
// 0 and the second takes the whole rest. "resources/ui/Star.v2.json" gives "Star.v2".
std::string Stem(const std::string& entry) {
  std::string file = entry.substr(entry.rfind('/') + 1);
  return file.substr(0, file.rfind('.'));
}

// Holds only a raw pointer, so the waiting sequence must own the read until the wait ends.
engine::WaitUntil UntilRead(const engine::PackageRead* read) {
  return engine::Until([read] { return read->Done(); });
}

bool IsJson(const std::string& entry) { return entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".json") == 0; }

}  // namespace

// BundleURL joins base, name and suffix without adding a separator, so the base has to end in one.
void MgrBundle::Awake() { m_URL = StreamingAssetsURL(); }

void MgrBundle::Close(Bundle& bundle, bool force) {
  // The source leaves the lookup first, so no later search through Resources can reach a closed
  // package.
  engine::Resources::RemoveSource(bundle.source.get());
  bundle.source->package().Close();
  if (!force) return;
  // The list is weak: assets already released are skipped. A template still held elsewhere stays
  // as an object but loses its tree, so its holders find a null root.
  for (auto& weak : bundle.loaded)
    if (auto asset = weak.lock())
      if (auto* prefab = dynamic_cast<engine::Prefab*>(asset.get())) prefab->root.reset();
  bundle.loaded.clear();
}

void MgrBundle::Unload(const std::string& bundleName, bool force) {
  auto it = m_Bundlers.find(bundleName);
  if (it == m_Bundlers.end()) return;
  // This reference keeps the bundle alive once the map entry is erased; Contains is already false
  // while it closes.
  std::shared_ptr<Bundle> bundle = it->second;
  m_Bundlers.erase(it);
  Close(*bundle, force);
}

void MgrBundle::Clear(bool force) {
  ++m_Clears;  // loads still on their way belong to the scene that is going
  // The map is emptied before the first package closes; the clear() settles the unspecified state
  // a move leaves behind.
  auto bundles = std::move(m_Bundlers);
  m_Bundlers.clear();
  for (auto& [name, bundle] : bundles) Close(*bundle, force);
}

Sequence MgrBundle::IE_LoadBundle(std::string bundleName) { return IE_OpenBundle(std::move(bundleName), false); }

Sequence MgrBundle::IE_LoadCacheBundle(std::string bundleName) { return IE_OpenBundle(std::move(bundleName), true); }

// The name is taken by value because the sequence outlives the call that made it and reads the
// name again after its wait.
Sequence MgrBundle::IE_OpenBundle(std::string bundleName, bool cache) {
  if (Contains(bundleName)) co_return;
  if (!IsSafePackageName(bundleName)) {
    engine::Log::Error("Asset package name refused: \"" + bundleName + "\"");
    co_return;
  }
  // A sequence stopped while it waits drops the download with its frame: the result finds no one.
  const uint64_t clears = m_Clears;
  std::shared_ptr<PackageFetch> fetch;
  if (cache)
    fetch = StartCachedPackageFetch(BundleURL(bundleName), bundleName, 0);
  else
    fetch = StartPackageFetch(BundleURL(bundleName));
  co_await UntilFetched(fetch.get());
  if (!fetch->ok) {
    engine::Log::Error(fetch->error);
    ReleasePackageFetch(fetch);
    co_return;
  }
  // Another load may have opened it meanwhile, or the scene that asked for it has gone: then
  // this data is dropped unopened.
  if (Contains(bundleName) || clears != m_Clears) {
    ReleasePackageFetch(fetch);
    co_return;
  }
  // Bytes that don't open as a package leave the map untouched, so Contains stays false.
  auto package = engine::AssetPackage::OpenBytes(bundleName, std::move(fetch->bytes));
  ReleasePackageFetch(fetch);
  if (!package) co_return;
  auto bundle = std::make_shared<Bundle>();
  bundle->source = std::make_shared<PackageSource>(std::move(package));
  engine::Resources::AddSource(bundle->source);
  m_Bundlers[bundleName] = bundle;
}

// This and the three variants below differ only in the cache and async flags; the empty kind
// accepts whatever the entry holds, a template first.
Sequence MgrBundle::IE_LoadAsset(std::string bundleName, std::string objectName, InitHandler initHandler,
                                 bool autoUnload) {
  return IE_Load(std::move(bundleName), std::move(objectName), std::move(initHandler), autoUnload, false, false, {});
}

Sequence MgrBundle::IE_LoadCacheAsset(std::string bundleName, std::string objectName, InitHandler initHandler,
                                      bool autoUnload) {
  return IE_Load(std::move(bundleName), std::move(objectName), std::move(initHandler), autoUnload, true, false, {});
}

Sequence MgrBundle::IE_LoadAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                                      bool autoUnload) {
  return IE_Load(std::move(bundleName), std::move(objectName), std::move(initHandler), autoUnload, false, true, {});
}

Sequence MgrBundle::IE_LoadCacheAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                                           bool autoUnload) {
  return IE_Load(std::move(bundleName), std::move(objectName), std::move(initHandler), autoUnload, true, true, {});
}

Sequence MgrBundle::IE_Load(std::string bundleName, std::string objectName, InitHandler initHandler, bool autoUnload,
                            bool cache, bool async, std::optional<std::type_index> kind) {
  if (!Contains(bundleName)) {
    const uint64_t clears = m_Clears;
    engine::SequenceId open = StartSequence(IE_OpenBundle(bundleName, cache));
    co_await engine::WaitSequence{open};
    if (Contains(bundleName) && clears == m_Clears) {
      // Runs the whole load again, now with the package in the map; the cache flag matters only
      // for opening.
      engine::SequenceId again = StartSequence(IE_Load(bundleName, objectName, initHandler, autoUnload, false, async, kind));
      co_await engine::WaitSequence{again};
    }
    co_return;
  }
  // The shared reference keeps the bundle valid through the asynchronous read, and lets the check
  // after it tell this bundle from one reopened under the same name.
  std::shared_ptr<Bundle> bundle = m_Bundlers[bundleName];
  std::string entry = FindEntry(bundle->source->package(), objectName, kind);
  std::optional<std::vector<uint8_t>> bytes;
  if (!entry.empty()) {
    if (async) {
      std::unique_ptr<engine::PackageRead> read = bundle->source->package().ReadAsync(entry);
      co_await UntilRead(read.get());
      bytes = read->Take();
    } else {
      bytes = bundle->source->package().Read(entry);
    }
  }
  // A package closed meanwhile (a scene change) delivers nothing.
  auto it = m_Bundlers.find(bundleName);
  if (it == m_Bundlers.end() || it->second != bundle) co_return;
  std::shared_ptr<engine::Asset> asset;
  if (bytes) asset = AssetFromEntry(*bundle, entry, std::string(bytes->begin(), bytes->end()), kind);
  if (asset) {
    bundle->loaded.push_back(asset);
    if (initHandler) initHandler(asset);
  }
  // Reached even when no entry matched or nothing was built; the handler is then not called. It
  // comes after the handler, and without force, so the delivered asset survives the closing.
  if (autoUnload) Unload(bundleName, false);
}

// Given Star.png and Star.json, no kind or Prefab picks the .json and any other kind the .png.
// With Star.png alone, no kind falls back to it, while Prefab gets "".
std::string MgrBundle::FindEntry(const engine::AssetPackage& package, const std::string& objectName,
                                 std::optional<std::type_index> kind) {
  const bool wantTemplate = !kind || *kind == std::type_index(typeid(engine::Prefab));
  std::string fallback;
  for (const std::string& entry : package.List()) {
    if (entry.rfind("resources/", 0) != 0 || Stem(entry) != objectName) continue;
    if (IsJson(entry) == wantTemplate) return entry;
    if (fallback.empty()) fallback = entry;
  }
  return kind && wantTemplate ? std::string() : fallback;
}

std::shared_ptr<engine::Asset> MgrBundle::AssetFromEntry(Bundle& bundle, const std::string& entry,
                                                         const std::string& text,
                                                         std::optional<std::type_index> kind) {
  // Relies on FindEntry having checked the "resources/" prefix.
  std::string name = entry.substr(std::string("resources/").size());
  name = name.substr(0, name.rfind('.'));
  if (IsJson(entry) && (!kind || *kind == std::type_index(typeid(engine::Prefab)))) {
    // A template is read from the package itself, not from the resource cache.
    std::vector<engine::ContentError> errors;
    auto doc = engine::Content::Parse(entry, text, errors);
    std::unique_ptr<engine::GameObject> root;
    if (doc) root = engine::Content::LoadTemplate(entry, *doc, errors);
    for (auto& e : errors) engine::Log::Warning(e.Text());
    if (!root) return nullptr;
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = name;
    prefab->root = std::move(root);
    return prefab;
  }
  (void)bundle;
  // Other assets are looked up by path without prefix and extension, "resources/ui/Star.png" as
  // "ui/Star"; the text read earlier isn't used for them.
  if (kind) {
    std::string error;
    return engine::Resources::Load(*kind, name, error);
  }
  return engine::Resources::LoadAny(name);
}

void RegisterMgrBundle(engine::Registry& r) {
  r.Register<MgrBundle>("MgrBundle")
      .State("m_URL", &MgrBundle::m_URL)
      .State("m_Bundlers", [](const MgrBundle& b) { return static_cast<int>(b.m_Bundlers.size()); });
}

}  // namespace game
