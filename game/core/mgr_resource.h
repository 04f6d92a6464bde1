// Loads authored assets by name from the resource folders, the folder chosen by kind.
#pragma once

#include <memory>
#include <string>

#include "engine/content/resources.h"
#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

enum class ResourceRoot { Root = 0, JsonRoot = 1, PrefabRoot = 2, AnimationRoot = 3, TextureRoot = 4, AudioRoot = 5 };

class MgrResource final : public engine::Behaviour {
 public:
  // The folder prefix of a kind ("Prefabs/"); false for a value outside the table.
  static bool Prefix(ResourceRoot type, std::string& prefix);

  // Any asset at the kind's folder + objectName; absent for an unknown kind or name.
  std::shared_ptr<engine::Asset> Load(const std::string& objectName, ResourceRoot type = ResourceRoot::Root);

  template <typename T>
  std::shared_ptr<T> Load(const std::string& objectName, ResourceRoot type = ResourceRoot::Root) {
    std::string prefix;
    if (!Prefix(type, prefix)) return nullptr;
    return engine::Resources::Load<T>(prefix + objectName);
  }
};

void RegisterMgrResource(engine::Registry& r);

}  // namespace game
