/*
 * Turns a template name into a scene object, a sprite or the template itself. Create, CreateSprite
 * and PreLoad all go through WithTemplate, which picks the source and runs their callback: before
 * it returns for the resource folders, from a started sequence for a package. The number gate
 * takes a separate path: it loads its view directly, and a wrong answer reported by that view
 * locks m_GateLock, which the next request to open checks first. The unloading calls destroy an
 * object, at once or after a delay, and then have the engine drop unused assets.
 */
#include "game/core/mgr_prefab.h"

#include <cctype>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_resource.h"
#include "game/core/parent_gate.h"
#include "game/core/timed_calls.h"

namespace game {

using engine::GameObject;
using engine::Prefab;

// Works byte by byte, so a character outside ASCII becomes several hex pairs. "Cat 1(b)" gives
// "Cat+128b29": the space turns into '+', '(' is 0x28 and ')' is 0x29. With the '%' gone the
// result can't be turned back into the name.
std::string MgrPrefab::PackageName(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    // isalnum depends on the locale and may accept bytes from 0x80 up; the second test sends those
    // to the hex branch whatever the locale.
    if (std::isalnum(c) && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      // The escape's hex digits stay; its '%' goes.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void MgrPrefab::WithTemplate(const std::string& name, PrefabFrom from,
                             std::function<void(std::shared_ptr<Prefab>, bool)> use) {
  bool bundle = false;
  switch (from) {
    case PrefabFrom::Bundle: bundle = true; break;
    case PrefabFrom::Resources: bundle = false; break;
    case PrefabFrom::Auto: {
      const AppSettings* app = Mgr::Settings();
      // Without settings, Auto falls back to the resource folders.
      bundle = app && app->assetType_ == AssetType::Bundle;
      break;
    }
    // A value outside the enum ends the call here, and `use` never runs.
    default: return;
  }
  if (!bundle) {
    game::MgrResource* resources = Mgr::Resource();
    // Load returns a plain Asset, so an asset of another kind under this name casts to null and
    // ends in the same error as a missing one.
    std::shared_ptr<Prefab> prefab =
        resources ? std::dynamic_pointer_cast<Prefab>(resources->Load(name, ResourceRoot::PrefabRoot)) : nullptr;
    if (!prefab || !prefab->root) {
      engine::Log::Error("Cannot create a copy of nothing: there is no template \"Prefabs/" + name + "\"");
      return;
    }
    use(std::move(prefab), false);
    return;
  }
  game::MgrBundle* bundles = Mgr::Bundle();
  if (!bundles) return;
  // The package is found by the escaped name, the template inside it by the plain one. `use` is
  // copied into the callback because this call returns before the load has ended.
  StartSequence(bundles->IE_LoadAsset<Prefab>(PackageName(name), name,
                                              [use](std::shared_ptr<Prefab> prefab) {
                                                // When the package yields no usable template, `use`
                                                // is not called, so the caller's handle stays
                                                // silent.
                                                if (prefab && prefab->root) use(std::move(prefab), true);
                                              },
                                              true));
}

void MgrPrefab::Create(GameObject* parent, const std::string& name, engine::Vec3 localPos, ObjectHandle handle,
                       PrefabFrom from) {
  engine::WeakRef<GameObject> weakParent = parent;
  // An empty weak reference alone can't tell "no parent was asked for" from "the parent was
  // destroyed". The first still creates an object at the top level, the second must create
  // nothing.
  const bool hadParent = parent != nullptr;
  WithTemplate(name, from, [weakParent, hadParent, localPos, handle](std::shared_ptr<Prefab> prefab, bool) {
    GameObject* p = weakParent.Get();
    if (hadParent && !p) return;  // the parent went while the package loaded
    GameObject* copy = engine::Instantiate(*prefab, p);
    if (!copy) return;
    // Under a parent the position is relative to it; without one it is a world position.
    if (p)
      copy->transform().SetLocalPosition(localPos);
    else
      copy->transform().SetPosition(localPos);
    if (handle) handle(copy);
  });
}

// A packaged template gives up its sprite straight from its root. One from the resource folders is
// instantiated first, switched off, read and destroyed again. The handle runs before that
// destruction and receives a shared pointer, so it can keep the sprite after the copy has gone.
void MgrPrefab::CreateSprite(const std::string& name, SpriteHandle handle, PrefabFrom from) {
  WithTemplate(name, from, [handle](std::shared_ptr<Prefab> prefab, bool fromBundle) {
    if (fromBundle) {
      auto* renderer = prefab->root->GetComponent<engine::SpriteRenderer>();
      if (renderer && handle) handle(renderer->sprite);
      return;
    }
    GameObject* copy = engine::Instantiate(*prefab);
    if (!copy) return;
    copy->SetActive(false);
    auto* renderer = copy->GetComponent<engine::SpriteRenderer>();
    if (renderer && handle) handle(renderer->sprite);
    engine::DestroyImmediate(copy);
  });
}

// Puts nothing in the scene: the handle shares ownership of the template itself.
void MgrPrefab::PreLoad(const std::string& name, AssetHandle handle, PrefabFrom from) {
  WithTemplate(name, from, [handle](std::shared_ptr<Prefab> prefab, bool) {
    if (handle) handle(std::move(prefab));
  });
}

namespace {
// Takes a weak reference because a delayed call may find the object already gone. The destruction
// is then skipped, but unused assets are still dropped.
void DestroyAndFree(engine::WeakRef<GameObject> go, bool immediate) {
  if (GameObject* object = go.Get()) {
    if (immediate)
      engine::DestroyImmediate(object);
    else
      engine::Destroy(object);
  }
  engine::Resources::UnloadUnusedAssets();
}
}  // namespace

// A clock set in gateClock wins; with neither that nor a running engine the time stands at 0.
double MgrPrefab::GateNow() const {
  if (gateClock) return gateClock();
  return engine::Engine::HasCurrent() ? engine::Engine::Current().time.unscaledTime : 0.0;
}

bool MgrPrefab::GateShut() const { return m_GateLock.Locked(GateNow()); }

GameObject* MgrPrefab::CreateNumLockView(std::function<void()> successfulHandle, GameObject* opener) {
  if (GateShut()) {
    // The shake needs both the timer tool and an opener; the sound below plays without either.
    if (TimedCalls* tool = Mgr::Tool(); tool && opener) tool->TweenShake(opener, 0);
    if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("gate_shut", 0.5f);
    engine::Log::Info("The number gate stays shut after a wrong answer");
    return nullptr;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>("Lock/NumLockView");
  if (!prefab || !prefab->root) {
    engine::Log::Error("CreateNumLockView: the template \"Lock/NumLockView\" is missing.");
    return nullptr;
  }
  engine::UIRoot* root = engine::UIRoot::main();
  if (!root) root = engine::UIRoot::Create();
  GameObject* view = root ? engine::UI::AddChild(root->gameObject(), prefab.get()) : nullptr;
  if (!view) return nullptr;
  // The view may outlive this manager, so its failure callback holds the manager weakly and does
  // nothing once it has gone. The lock takes the time of the wrong answer, not the time the view
  // was opened.
  engine::WeakRef<MgrPrefab> self = this;
  if (ParentGate* lock = view->GetComponent<ParentGate>())
    lock->Init(std::move(successfulHandle), [self] {
      if (MgrPrefab* prefabs = self.Get()) prefabs->m_GateLock.Lock(prefabs->GateNow());
    });
  else
    engine::Log::Error("CreateNumLockView: \"Lock/NumLockView\" carries no number gate.");
  return view;
}

// Only a delay of exactly 0 acts at once. Any other value is handed to the timer tool, and without
// that tool nothing is destroyed. The weak target lets the object go by other means during the
// wait.
void MgrPrefab::Unload(GameObject* go, float delay) {
  engine::WeakRef<GameObject> target = go;
  if (delay == 0) {
    DestroyAndFree(target, false);
  } else if (game::TimedCalls* tool = Mgr::Tool()) {
    tool->YieldMethod(delay, [target] { DestroyAndFree(target, false); });
  }
}

// Follows the same delay rules as Unload, but destroys with DestroyImmediate when the time comes.
void MgrPrefab::UnloadImmediate(GameObject* go, float delay) {
  engine::WeakRef<GameObject> target = go;
  if (delay == 0) {
    DestroyAndFree(target, true);
  } else if (game::TimedCalls* tool = Mgr::Tool()) {
    tool->YieldMethod(delay, [target] { DestroyAndFree(target, true); });
  }
}

void RegisterMgrPrefab(engine::Registry& r) {
  r.Register<MgrPrefab>("MgrPrefab");
}

}  // namespace game
