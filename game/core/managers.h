// The managers of the running game, as a plain table that the game's root fills while it
// builds them (game/app.cpp). Everything below the root reaches a manager here, so nothing
// in the game's folders includes the root, and the root is free to include them all.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/app_settings.h"

namespace game {

class MgrData;
class TimedCalls;
class MgrResource;
class MgrBundle;
class MgrAudio;
class MgrPrefab;
class MgrLevel;
class MgrScene;

// Weak, so that a manager reads absent once it is gone.
struct ManagerTable {
  // The root and its settings; the settings are valid while the root is there.
  engine::WeakRef<engine::Behaviour> root;
  const AppSettings* settings = nullptr;
  engine::WeakRef<MgrData> data;
  engine::WeakRef<TimedCalls> tool;
  engine::WeakRef<MgrResource> resource;
  engine::WeakRef<MgrBundle> bundle;
  engine::WeakRef<MgrAudio> audio;
  engine::WeakRef<MgrPrefab> prefab;
  engine::WeakRef<MgrLevel> level;
  engine::WeakRef<MgrScene> scene;
  // Builds the root and its managers when none runs yet; set by the root's code at start-up.
  // Returns whether a root runs afterwards.
  bool (*startRoot)() = nullptr;
};

class Mgr {
 public:
  static ManagerTable& Table();

  // Each accessor first makes sure a root runs (the first call of a run builds it).
  static bool Start();
  static const AppSettings* Settings();
  static MgrData* Data();  // defined beside the car store, which core does not know
  static TimedCalls* Tool();
  static MgrResource* Resource();
  static MgrBundle* Bundle();
  static MgrAudio* Audio();
  static MgrPrefab* Prefab();
  static MgrLevel* Level();
  // The current scene's controller; a bare one in the current scene when none is registered.
  static MgrScene* Scene();
  static void SetScene(MgrScene* controller);
};

}  // namespace game
