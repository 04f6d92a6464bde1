// The engine: loaded scenes, the frame loop, lifecycle dispatch, destruction and
// timed sequences. One engine runs at a time; behaviours reach it through
// Engine::Current() (tests create and drop engines one after another).
//
// Frame order (Frame):
//   begin-frame hooks (input) → pending Start calls → fixed steps (FixedUpdate of every
//   behaviour, then each subsystem's step, e.g. physics with its contact events) →
//   Update → timed sequences → after-update hooks (tweens) → LateUpdate → visibility
//   hooks → draw hooks → overlay (OnOverlay, then overlay hooks) → end-of-frame
//   sequences → delayed and deferred destruction → scene changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace engine {

// A module that hooks into the frame (physics, drawing, input, tweens, visibility).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void Visibility() {}
  virtual void Draw() {}
  virtual void Overlay() {}
  virtual void EndFrame() {}
  // A scene is about to be unloaded; its objects are still alive.
  virtual void SceneUnloading(Scene&) {}
};

class Engine final {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  Time time;
  // True for runs without a window or sound device (tests, --headless).
  bool headless = true;

  // Runs one frame of `realSeconds` of wall time (1/60 s headless).
  void Frame(float realSeconds);
  bool quitRequested() const { return m_quitRequested; }
  // A run that cannot go on quits with a non-zero code (the first one asked for stays).
  void RequestQuit(int exitCode = 0) {
    if (!m_quitRequested) m_exitCode = exitCode;
    m_quitRequested = true;
  }
  int exitCode() const { return m_exitCode; }
  // The system takes the game away or gives it back; calls OnApplicationPause.
  void SetPaused(bool paused);
  // Calls OnApplicationQuit on every behaviour; the runner calls it once at the end.
  void NotifyQuit();

  // Subsystems, called in the order they were added at each hook.
  template <typename T>
  T* AddSubsystem(std::unique_ptr<T> subsystem) {
    T* raw = subsystem.get();
    m_subsystems.push_back(std::move(subsystem));
    return raw;
  }
  // Subsystems are looked up many times a frame: a found one is remembered by its type.
  template <typename T>
  T* GetSubsystem() const {
    const void* key = SubsystemKey<T>();
    for (const FoundSubsystem& f : m_found)
      if (f.key == key) return static_cast<T*>(f.subsystem);
    for (auto& s : m_subsystems)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (!m_shuttingDown) m_found.push_back({key, t});
        return t;
      }
    return nullptr;
  }

  // Scenes ---------------------------------------------------------------
  Scene& activeScene() { return *m_activeScene; }
  // The scene of objects that survive scene changes.
  Scene& persistentScene() { return *m_persistent; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return m_scenes; }
  // A new empty scene; becomes active when `makeActive`.
  Scene& CreateScene(std::string name, bool makeActive);
  // Destroys every object of the scene now and forgets it.
  void UnloadScene(Scene& scene);
  // Unloads every scene but the persistent one and makes `scene` active.
  void ReplaceScenes(Scene& scene);
  void DontDestroyOnLoad(GameObject* object);

  // Objects --------------------------------------------------------------
  // A new object in a live scene (under `parent` when given), awake at once.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Adopts a tree built off-scene (content loading, copies) as a root of `scene`
  // or a child of `parent`, then runs its creation callbacks.
  GameObject* AdoptTree(std::unique_ptr<GameObject> tree, Scene& scene, GameObject* parent = nullptr);
  // Destruction at the end of this frame, or once `delay` seconds of game time have passed.
  void Destroy(Object* object, float delay = 0);
  // Destruction now: callbacks run and references read absent at once; memory is
  // released at the end of the frame so that callers up the stack stay safe.
  void DestroyImmediate(Object* object);

  // Named layers: "Default" is 0; new names take the next free layer (up to 32).
  int NameToLayer(std::string_view name);
  std::string LayerToName(int layer) const;

  // Lifecycle plumbing used by GameObject and Behaviour ---------------------
  void ComponentAdded(Component& component);
  void BehaviourEnabledChanged(Behaviour& behaviour);
  void HierarchyActiveChanged(GameObject& object);
  void Reparented(GameObject& object, Scene* oldScene);

  // Sequences --------------------------------------------------------------
  SequenceId StartSequence(Behaviour& host, Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences(const Behaviour& host);
  bool IsRunning(SequenceId id) const;
  int sequenceCount() const;

  // Every object of every loaded scene, depth-first in scene order.
  template <typename F>
  void ForEachObject(F&& visit, bool includeInactive = true) {
    for (auto& scene : m_scenes)
      for (auto& root : scene->m_roots) VisitTree(root.get(), visit, includeInactive);
  }

  // Raised after a scene has been loaded by the scene manager (name of the scene).
  Event<Scene&> sceneLoaded;

 private:
  template <typename F>
  static void VisitTree(GameObject* o, F& visit, bool includeInactive) {
    if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) return;
    visit(o);
    for (size_t i = 0; i < o->m_children.size(); ++i) VisitTree(o->m_children[i].get(), visit, includeInactive);
  }

  struct SequenceEntry {
    Sequence::Handle handle;
    Behaviour* host;
    uint64_t id;
    bool stopRequested;
  };
  struct DelayedDestroy {
    std::shared_ptr<ObjectHandle> target;
    double dueTime;
  };

  void RunStarts();
  void RunFixedSteps();
  // Calls `callback` on every live behaviour whose call of that kind is not marked empty.
  void ForEachLive(void (Behaviour::*callback)(), uint8_t emptyCall);
  void ResumeSequences(bool endOfFrame);
  void ResumeOne(size_t index);
  bool SequenceReady(const Sequence::promise_type& p) const;
  void CompactSequences();
  void FlushDestruction();

  void Activate(Behaviour& b);
  void Deactivate(Behaviour& b);
  void AddLive(Behaviour& b);
  void RemoveLive(Behaviour& b);
  void UpdateActiveInHierarchy(GameObject& o, bool parentActive);
  void DestroyObjectTree(GameObject& o);
  void DestroyComponent(Component& c);
  std::unique_ptr<GameObject> DetachObject(GameObject& o);
  void AssignScene(GameObject& o, Scene* scene);

  std::vector<std::unique_ptr<Subsystem>> m_subsystems;
  // One address per type asked for, the same in every file that asks.
  template <typename T>
  static const void* SubsystemKey() {
    static const char key = 0;
    return &key;
  }
  struct FoundSubsystem {
    const void* key;
    Subsystem* subsystem;
  };
  mutable std::vector<FoundSubsystem> m_found;
  std::vector<std::unique_ptr<Scene>> m_scenes;
  Scene* m_activeScene = nullptr;
  Scene* m_persistent = nullptr;

  std::vector<Behaviour*> m_live;           // started, enabled and active; null = removed
  bool m_liveDirty = false;
  std::vector<Behaviour*> m_pendingStart;   // enabled before the current frame began
  std::vector<DelayedDestroy> m_delayedDestroy;
  std::vector<std::shared_ptr<ObjectHandle>> m_deferredDestroy;
  std::vector<std::unique_ptr<GameObject>> m_deadObjects;
  std::vector<std::unique_ptr<Component>> m_deadComponents;

  std::vector<SequenceEntry> m_sequences;
  uint64_t m_lastSequenceId = 0;
  std::vector<uint64_t> m_runningStack;   // sequences executing right now, innermost last
  int m_sequencePasses = 0;

  std::vector<std::string> m_layerNames;
  bool m_quitRequested = false;
  int m_exitCode = 0;
  bool m_inFrame = false;
  bool m_shuttingDown = false;
  double m_fixedAccumulator = 0;
};

// Shorthands for behaviours.
inline Engine& CurrentEngine() { return Engine::Current(); }
inline const Time& GameTime() { return Engine::Current().time; }
inline void Destroy(Object* object, float delay = 0) { Engine::Current().Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }

}  // namespace engine
