// Opens asset packages of the streaming-assets folder by name, keeps the open ones,
// loads single assets out of them and closes them again. While a package is open it
// is a content source, so a template loaded from it resolves its references in it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/storage/package_format.h"
#include "game/core/package_source.h"

namespace engine {
class Registry;
}

namespace game {

class MgrBundle final : public engine::Behaviour {
 public:
  using InitHandler = std::function<void(std::shared_ptr<engine::Asset>)>;

  // One open package and what was loaded from it (destroyed by a forced close).
  struct Bundle {
    std::shared_ptr<PackageSource> source;
    std::vector<std::weak_ptr<engine::Asset>> loaded;
  };

  static constexpr std::string_view m_FileSuffix = engine::kPackageSuffix;
  std::map<std::string, std::shared_ptr<Bundle>> m_Bundlers;
  uint64_t m_Clears = 0;  // counts Clear calls: a load that sees it change delivers nothing
  std::string m_URL;

  // The streaming-assets folder on every platform; an http(s) base would download instead.
  void Awake() override;

  std::string BundleURL(const std::string& bundleName) const { return m_URL + bundleName + std::string(m_FileSuffix); }
  bool Contains(const std::string& bundleName) const { return m_Bundlers.count(bundleName) > 0; }
  // Closes an open package; `force` also destroys what was loaded from it.
  void Unload(const std::string& bundleName, bool force = false);
  void Clear(bool force = true);

  // Timed sequences: the caller starts them on a behaviour of its choice.
  engine::Sequence IE_LoadBundle(std::string bundleName);
  engine::Sequence IE_LoadCacheBundle(std::string bundleName);
  engine::Sequence IE_LoadAsset(std::string bundleName, std::string objectName, InitHandler initHandler,
                                bool autoUnload = true);
  engine::Sequence IE_LoadCacheAsset(std::string bundleName, std::string objectName, InitHandler initHandler,
                                     bool autoUnload = true);
  engine::Sequence IE_LoadAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                                     bool autoUnload = true);
  engine::Sequence IE_LoadCacheAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                                          bool autoUnload = true);

  // The same, asking for an asset of class T.
  template <typename T>
  engine::Sequence IE_LoadAsset(std::string bundleName, std::string objectName,
                                std::function<void(std::shared_ptr<T>)> initHandler, bool autoUnload = true) {
    return IE_Load(std::move(bundleName), std::move(objectName), Typed<T>(std::move(initHandler)), autoUnload, false,
                   false, std::type_index(typeid(T)));
  }
  template <typename T>
  engine::Sequence IE_LoadCacheAsset(std::string bundleName, std::string objectName,
                                     std::function<void(std::shared_ptr<T>)> initHandler, bool autoUnload = true) {
    return IE_Load(std::move(bundleName), std::move(objectName), Typed<T>(std::move(initHandler)), autoUnload, true,
                   false, std::type_index(typeid(T)));
  }
  template <typename T>
  engine::Sequence IE_LoadAssetAsync(std::string bundleName, std::string objectName,
                                     std::function<void(std::shared_ptr<T>)> initHandler, bool autoUnload = true) {
    return IE_Load(std::move(bundleName), std::move(objectName), Typed<T>(std::move(initHandler)), autoUnload, false,
                   true, std::type_index(typeid(T)));
  }
  template <typename T>
  engine::Sequence IE_LoadCacheAssetAsync(std::string bundleName, std::string objectName,
                                          std::function<void(std::shared_ptr<T>)> initHandler, bool autoUnload = true) {
    return IE_Load(std::move(bundleName), std::move(objectName), Typed<T>(std::move(initHandler)), autoUnload, true,
                   true, std::type_index(typeid(T)));
  }

 private:
  template <typename T>
  static InitHandler Typed(std::function<void(std::shared_ptr<T>)> handler) {
    if (!handler) return {};
    return [handler](std::shared_ptr<engine::Asset> asset) {
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) handler(typed);
    };
  }

  engine::Sequence IE_OpenBundle(std::string bundleName, bool cache);
  // `kind` absent: whatever the entry holds.
  engine::Sequence IE_Load(std::string bundleName, std::string objectName, InitHandler initHandler, bool autoUnload,
                           bool cache, bool async, std::optional<std::type_index> kind);
  // The entry of the package that holds the asset, or "".
  static std::string FindEntry(const engine::AssetPackage& package, const std::string& objectName,
                               std::optional<std::type_index> kind);
  std::shared_ptr<engine::Asset> AssetFromEntry(Bundle& bundle, const std::string& entry, const std::string& text,
                                                std::optional<std::type_index> kind);
  void Close(Bundle& bundle, bool force);
};

void RegisterMgrBundle(engine::Registry& r);

}  // namespace game
