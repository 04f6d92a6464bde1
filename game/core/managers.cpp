/*
 * Gives access to the running game's managers through one static table of weak references. Most
 * accessors call Start, which builds a root through the startRoot hook when none is alive, and
 * then return the table's entry or null. Scene controllers take another way: their Awake puts them
 * in the table through SetScene.
 */
#include "game/core/managers.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_prefab.h"
#include "game/core/mgr_resource.h"
#include "game/core/mgr_scene.h"
#include "game/core/timed_calls.h"

namespace game {

ManagerTable& Mgr::Table() {
  static ManagerTable table;
  return table;
}

bool Mgr::Start() {
  ManagerTable& t = Table();
  if (t.root) return true;
  return t.startRoot && t.startRoot();
}

// The root is tested again because the settings pointer is valid only while the root lives.
const AppSettings* Mgr::Settings() { return Start() && Table().root ? Table().settings : nullptr; }

TimedCalls* Mgr::Tool() { return Start() ? Table().tool.Get() : nullptr; }
MgrResource* Mgr::Resource() { return Start() ? Table().resource.Get() : nullptr; }
MgrBundle* Mgr::Bundle() { return Start() ? Table().bundle.Get() : nullptr; }
MgrAudio* Mgr::Audio() { return Start() ? Table().audio.Get() : nullptr; }
MgrPrefab* Mgr::Prefab() { return Start() ? Table().prefab.Get() : nullptr; }
MgrLevel* Mgr::Level() { return Start() ? Table().level.Get() : nullptr; }

MgrScene* Mgr::Scene() {
  if (MgrScene* scene = Table().scene.Get()) return scene;
  // Between scenes (the old controller is gone, the new one not yet made) a bare one stands in.
  engine::GameObject* object = engine::GameObject::Create("MgrScene");
  // The new component's Awake registers it, so later calls get this same controller until another
  // replaces it.
  return object->AddComponent<MgrScene>();
}

void Mgr::SetScene(MgrScene* controller) {
  if (!controller) {
    engine::Log::Error("MgrScene Error!");
    return;
  }
  // The result is ignored: the controller is registered even when no root could be built.
  Start();
  Table().scene = controller;
}

void MgrScene::Awake() { Mgr::SetScene(this); }

}  // namespace game
