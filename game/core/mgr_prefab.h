// Creates scene objects from object templates by name, from the resource folders
// ("Prefabs/" + name) or from the template's asset package; the result always
// arrives through a callback. Also frees memory after an object goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "game/core/gate_lock.h"

namespace engine {
class Registry;
}

namespace game {

enum class PrefabFrom { Auto = 0, Resources = 1, Bundle = 2 };

class MgrPrefab final : public engine::Behaviour {
 public:
  using ObjectHandle = std::function<void(engine::GameObject*)>;
  using SpriteHandle = std::function<void(std::shared_ptr<engine::Sprite>)>;
  using AssetHandle = std::function<void(std::shared_ptr<engine::Asset>)>;

  // The package that holds a template: the name URL-escaped, with the '%' signs removed.
  static std::string PackageName(const std::string& name);

  void Create(engine::GameObject* parent, const std::string& name, engine::Vec3 localPos, ObjectHandle handle,
              PrefabFrom from = PrefabFrom::Auto);
  void Create(engine::GameObject* parent, const std::string& name, ObjectHandle handle,
              PrefabFrom from = PrefabFrom::Auto) {
    Create(parent, name, engine::Vec3{}, std::move(handle), from);
  }
  void Create(const std::string& name, engine::Vec3 pos, ObjectHandle handle, PrefabFrom from = PrefabFrom::Auto) {
    Create(nullptr, name, pos, std::move(handle), from);
  }
  void CreateSprite(const std::string& name, SpriteHandle handle, PrefabFrom from = PrefabFrom::Auto);
  void PreLoad(const std::string& name, AssetHandle handle, PrefabFrom from = PrefabFrom::Auto);

  // Shows the parental number gate ("Lock/NumLockView") under the UI root; the gate runs
  // `successfulHandle` when a grown-up answers right. For 15 s after a wrong answer no gate
  // opens: `opener` (the button that asked) shakes and a soft sound plays instead. Null when
  // no gate opened (shut, or the template is missing).
  engine::GameObject* CreateNumLockView(std::function<void()> successfulHandle, engine::GameObject* opener = nullptr);
  bool GateShut() const;

  // The gate's clock: real seconds of the run (tests set their own).
  std::function<double()> gateClock;

  void Unload(engine::GameObject* go, float delay = 0);
  void UnloadImmediate(engine::GameObject* go, float delay = 0);

 private:
  // Hands the template to `use`: at once from the resource folders, later from a package.
  void WithTemplate(const std::string& name, PrefabFrom from,
                    std::function<void(std::shared_ptr<engine::Prefab>, bool fromBundle)> use);
  double GateNow() const;

  GateLock m_GateLock;
};

void RegisterMgrPrefab(engine::Registry& r);

}  // namespace game
