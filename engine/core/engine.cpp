/*
 * Drives the frame and owns the lifetime of scenes, objects, components and timed sequences. Frame
 * advances the clocks, then runs starts, fixed steps, updates, sequences, drawing and end-of-frame
 * work in a fixed order, with the subsystems called between the behaviours' callbacks. Callbacks
 * may create, disable or destroy things at nearly any point, so the shared lists are walked by
 * index, removed entries are blanked or parked, and FlushDestruction does the real freeing and
 * compacting at the end. Activate and Deactivate keep the OnEnable and OnDisable calls paired.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// Slack for comparing summed clock values: a sum that rounding left a hair below its due time
// still counts as due, not one step or frame late.
constexpr double kClockEpsilon = 1e-9;
}  // namespace

namespace detail {
double ScaledClock() { return Engine::Current().time.time; }
double RealClock() { return Engine::Current().time.unscaledTime; }
int64_t FrameCount() { return Engine::Current().time.frameCount; }
}  // namespace detail

Engine::Engine() {
  if (g_current) Log::Error("A second engine was created while one runs; the newer one is current.");
  g_current = this;
  // Slots 3 and 6 to 31 stay unnamed after the resize; NameToLayer hands out those from 6 upwards.
  m_layerNames = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  m_layerNames.resize(32);
  m_scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
  m_persistent = m_scenes.back().get();
  m_scenes.push_back(std::make_unique<Scene>("Untitled"));
  m_activeScene = m_scenes.back().get();
}

// m_shuttingDown must be set before the loop: otherwise UnloadScene would replace the last scene
// with a new "Untitled" one and the loop would not end.
Engine::~Engine() {
  // Tear down every scene with its callbacks, then the subsystems that served them.
  m_shuttingDown = true;
  while (m_scenes.size() > 0) UnloadScene(*m_scenes.back());
  // Frees the parked objects while the subsystems still exist, since the destructors may need
  // them.
  FlushDestruction();
  for (auto& s : m_sequences)
    if (s.handle) s.handle.destroy();
  m_sequences.clear();
  m_found.clear();  // subsystems still looked up while others go are searched for again
  m_subsystems.clear();
  // A newer engine may have become current meanwhile, and it must stay so.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- frame

void Engine::Frame(float realSeconds) {
  m_inFrame = true;
  time.frameCount++;
  time.unscaledDeltaTime = realSeconds;
  time.unscaledTime += realSeconds;
  // Game time is capped before it is scaled, so one long stall cannot queue a flood of fixed
  // steps; the unscaled clock above takes the full duration.
  float scaled = std::min(realSeconds, Time::kMaximumDeltaTime) * time.timeScale;
  time.deltaTime = scaled;
  time.time += scaled;

  // The size is read again at each turn because a callback may add a subsystem; an iterator could
  // be invalidated by that.
  for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->BeginFrame();
  RunStarts();
  m_fixedAccumulator += scaled;
  RunFixedSteps();
  ForEachLive(&Behaviour::Update, Behaviour::kUpdateCall);
  ResumeSequences(false);
  for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->AfterUpdate();
  ForEachLive(&Behaviour::LateUpdate, Behaviour::kLateUpdateCall);
  for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->Visibility();
  for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->Draw();
  ForEachLive(&Behaviour::OnOverlay, Behaviour::kOverlayCall);
  for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->Overlay();
  ResumeSequences(true);
  // EndFrame comes before the flush, so whatever a subsystem queues for destruction there is still
  // gone by the end of this frame.
  for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->EndFrame();
  FlushDestruction();
  m_inFrame = false;
}

// Swapping the queue out first means that behaviours enabled by a Start callback land in the fresh
// list and start next frame. The raw pointers stay readable because destroyed components are
// parked until FlushDestruction, which also drops them from this queue.
void Engine::RunStarts() {
  std::vector<Behaviour*> pending;
  pending.swap(m_pendingStart);
  for (Behaviour* b : pending) {
    if (!b->IsAlive()) continue;
    // Cleared even when the start is skipped, so that enabling the behaviour later can queue it
    // again.
    b->m_startQueued = false;
    if (b->m_started || !b->m_onEnableCalled) continue;  // disabled before its first frame
    // Set before the call: if Start disables and re-enables its own behaviour, Activate then adds
    // it to the live list instead of queueing a second Start.
    b->m_started = true;
    b->Start();
    if (b->IsAlive() && b->m_onEnableCalled) AddLive(*b);
  }
}

// Spends the accumulated game time in whole steps and keeps the rest for later frames: 0.05 s with
// a step of 0.02 runs two steps and carries over 0.01. During a step deltaTime holds the fixed
// step, and the frame's value is put back afterwards.
void Engine::RunFixedSteps() {
  const double step = time.fixedDeltaTime;
  float frameDelta = time.deltaTime;
  while (m_fixedAccumulator + kClockEpsilon >= step) {
    m_fixedAccumulator -= step;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    time.fixedTime += step;
    ForEachLive(&Behaviour::FixedUpdate, Behaviour::kFixedUpdateCall);
    for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->FixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
  }
  // The epsilon can let a step run when the accumulator is a hair short of it, which leaves a tiny
  // negative remainder.
  if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;
  time.deltaTime = frameDelta;
}

void Engine::ForEachLive(void (Behaviour::*callback)(), uint8_t emptyCall) {
  // Behaviours that start or re-enable during the walk wait for the next frame.
  size_t count = m_live.size();
  // RemoveLive blanks slots instead of erasing them, so a callback may disable or destroy other
  // behaviours without shifting this walk. The mask skips behaviours whose base-class callback has
  // already marked itself as empty.
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = m_live[i];
    if (b && !(b->m_emptyCalls & emptyCall)) (b->*callback)();
  }
}

void Engine::SetPaused(bool paused) {
  // Disabled behaviours hear this too, as long as they have been woken; the same holds for
  // NotifyQuit.
  ForEachObject([&](GameObject* o) {
    for (size_t i = 0; i < o->m_components.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->m_components[i].get()))
        if (b->IsAlive() && b->m_awoken) b->OnApplicationPause(paused);
  });
}

void Engine::NotifyQuit() {
  ForEachObject([&](GameObject* o) {
    for (size_t i = 0; i < o->m_components.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->m_components[i].get()))
        if (b->IsAlive() && b->m_awoken) b->OnApplicationQuit();
  });
}

// ---------------------------------------------------------------- lifecycle

void Engine::AddLive(Behaviour& b) {
  // An index of zero or more means it is already listed; adding it twice would call it twice per
  // frame.
  if (b.m_liveIndex >= 0) return;
  b.m_liveIndex = static_cast<int>(m_live.size());
  m_live.push_back(&b);
}

void Engine::RemoveLive(Behaviour& b) {
  if (b.m_liveIndex < 0) return;
  // The slot is blanked, not erased, because ForEachLive may be walking the list; m_liveDirty
  // makes FlushDestruction close the gap.
  m_live[b.m_liveIndex] = nullptr;
  b.m_liveIndex = -1;
  m_liveDirty = true;
}

// Takes a behaviour through Awake, OnEnable and the queue for Start. Each flag is set before its
// callback, so a nested call does not repeat it. Awake does not depend on m_enabled: a disabled
// behaviour on an active object is woken but gets no OnEnable.
void Engine::Activate(Behaviour& b) {
  if (!b.m_awoken) {
    b.m_awoken = true;
    b.Awake();
  }
  // Awake may have destroyed or disabled the behaviour, switched its object off, or already
  // enabled it through a nested call.
  if (!b.IsAlive() || !b.m_enabled || b.m_onEnableCalled || !b.gameObject()->activeInHierarchy()) return;
  b.m_onEnableCalled = true;
  b.OnEnable();
  if (!b.IsAlive() || !b.m_onEnableCalled) return;
  // Start runs once in a lifetime, so a behaviour that had it goes straight back to the live list.
  if (b.m_started) {
    AddLive(b);
  } else if (!b.m_startQueued) {
    b.m_startQueued = true;
    m_pendingStart.push_back(&b);
  }
}

// Does nothing unless OnEnable ran, so OnDisable comes once per OnEnable. The flag is cleared
// before the callback to stop a nested call from repeating it.
void Engine::Deactivate(Behaviour& b) {
  if (!b.m_onEnableCalled) return;
  b.m_onEnableCalled = false;
  RemoveLive(b);
  b.OnDisable();
}

// On an inactive object the component sleeps until UpdateActiveInHierarchy or AdoptTree wakes it.
void Engine::ComponentAdded(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (b && c.gameObject()->activeInHierarchy()) Activate(*b);
}

void Engine::BehaviourEnabledChanged(Behaviour& b) {
  // While the object is inactive only the flag changes; Activate reads it once the object is
  // switched on.
  if (!b.gameObject()->activeInHierarchy()) return;
  if (b.m_enabled)
    Activate(b);
  else
    Deactivate(b);
}

void Engine::UpdateActiveInHierarchy(GameObject& o, bool parentActive) {
  if (!o.IsAlive()) return;
  bool now = parentActive && o.m_activeSelf;
  // An unchanged object ends the descent, because its children depend on nothing else above them.
  // Switching off a parent thus stops at a child that was already off by itself.
  if (now == o.m_activeInHierarchy) return;
  o.m_activeInHierarchy = now;
  for (size_t i = 0; i < o.m_components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o.m_components[i].get());
    if (!b || !b->IsAlive()) continue;
    if (now) {
      Activate(*b);
    } else {
      Deactivate(*b);
      StopAllSequences(*b);  // sequences end when their object is switched off
    }
    if (o.m_activeInHierarchy != now) return;  // a callback flipped it back: that call did the rest
  }
  for (size_t i = 0; i < o.m_children.size(); ++i) UpdateActiveInHierarchy(*o.m_children[i], now);
}

void Engine::HierarchyActiveChanged(GameObject& o) {
  // A root has no parent to hold it back, so its own flag decides.
  bool parentActive = o.m_parent ? o.m_parent->m_activeInHierarchy : true;
  UpdateActiveInHierarchy(o, parentActive);
}

void Engine::AssignScene(GameObject& o, Scene* scene) {
  o.m_scene = scene;
  for (auto& c : o.m_children) AssignScene(*c, scene);
}

void Engine::Reparented(GameObject& o, Scene* oldScene) {
  if (!oldScene) return;  // off-scene trees have no callbacks to run
  // An object that became a root stays in the scene it came from.
  Scene* newScene = o.m_parent ? o.m_parent->m_scene : oldScene;
  if (newScene != oldScene) AssignScene(o, newScene);
  HierarchyActiveChanged(o);
}

// Takes ownership of a tree and brings it to life under the parent, or as a root of the scene.
// With a parent given, the parent's scene is used and the scene argument is ignored.
GameObject* Engine::AdoptTree(std::unique_ptr<GameObject> tree, Scene& scene, GameObject* parent) {
  GameObject* raw = tree.get();
  if (parent) {
    raw->m_parent = parent;
    parent->m_children.push_back(std::move(tree));
    AssignScene(*raw, parent->m_scene);
  } else {
    raw->m_parent = nullptr;
    scene.m_roots.push_back(std::move(tree));
    AssignScene(*raw, &scene);
  }
  raw->m_transform.MarkDirty();
  // Flags first for the whole tree, so that creation callbacks see the final state.
  struct Flags {
    static void Run(GameObject& o, bool parentActive) {
      o.m_activeInHierarchy = parentActive && o.m_activeSelf;
      for (auto& c : o.m_children) Run(*c, o.m_activeInHierarchy);
    }
  };
  Flags::Run(*raw, parent ? parent->m_activeInHierarchy : true);

  // Wakes objects before their children. An earlier callback may have switched parts off, which
  // are skipped, or already woken some, where the flags in Activate make the second visit
  // harmless.
  struct Wake {
    static void Run(Engine& e, GameObject& o) {
      if (!o.IsAlive() || !o.m_activeInHierarchy) return;
      for (size_t i = 0; i < o.m_components.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o.m_components[i].get()))
          if (b->IsAlive()) e.Activate(*b);
      for (size_t i = 0; i < o.m_children.size(); ++i) Run(e, *o.m_children[i]);
    }
  };
  Wake::Run(*this, *raw);
  return raw;
}

// The bare object has no components, so nothing wakes here; ComponentAdded wakes them as they are
// attached.
GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  return AdoptTree(std::move(object), parent ? *parent->m_scene : *m_activeScene, parent);
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object* object, float delay) {
  // Both queues hold handles, not pointers, so an object that dies earlier just leaves an empty
  // target. The delay counts game time: 2 seconds asked for at time 10 falls due at 12, and later
  // in real time when timeScale is below 1.
  if (!object || !object->IsAlive()) return;
  if (delay > 0)
    m_delayedDestroy.push_back({object->Handle(), time.time + delay});
  else
    m_deferredDestroy.push_back(object->Handle());
}

void Engine::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* o = dynamic_cast<GameObject*>(object)) {
    if (o->m_scene == nullptr && o->m_parent == nullptr) {
      // An off-scene template: nothing ever woke, nothing to call back.
      o->MarkDestroyed();
      return;
    }
    DestroyObjectTree(*o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponent(*c);
  }
}

// Runs OnDisable, ends the sequences, then runs OnDestroy, which only woken behaviours get.
void Engine::DestroyComponent(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    Deactivate(*b);
    StopAllSequences(*b);
    if (b->m_awoken && b->IsAlive()) b->OnDestroy();
  }
  // OnDestroy may have destroyed this same component in a nested call, which then did the rest.
  if (!c.IsAlive()) return;
  c.MarkDestroyed();
  auto& list = c.m_gameObject->m_components;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // Parked instead of freed, since the call may come from one of this component's own methods.
    m_deadComponents.push_back(std::move(*it));
    list.erase(it);
  }
}

void Engine::DestroyObjectTree(GameObject& root) {
  // Mark the whole tree first so that callbacks which destroy parts of it again do nothing.
  std::vector<GameObject*> tree;
  struct Collect {
    static void Run(GameObject& o, std::vector<GameObject*>& out) {
      out.push_back(&o);
      for (auto& c : o.m_children) Run(*c, out);
    }
  };
  Collect::Run(root, tree);
  // The handles outlive their objects' destruction: in the passes below an empty target means a
  // callback already destroyed that object.
  std::vector<std::shared_ptr<ObjectHandle>> handles;
  for (GameObject* o : tree) handles.push_back(o->Handle());

  // One pass over the tree for OnDisable and a second for OnDestroy, so no OnDestroy runs before
  // this pass has been through the whole tree.
  for (size_t i = 0; i < tree.size(); ++i) {
    if (!handles[i]->target) continue;
    GameObject* o = tree[i];
    for (size_t k = 0; k < o->m_components.size(); ++k) {
      auto* b = dynamic_cast<Behaviour*>(o->m_components[k].get());
      if (!b || !b->IsAlive()) continue;
      Deactivate(*b);
      StopAllSequences(*b);
    }
  }
  for (size_t i = 0; i < tree.size(); ++i) {
    if (!handles[i]->target) continue;
    GameObject* o = tree[i];
    for (size_t k = 0; k < o->m_components.size(); ++k) {
      auto* b = dynamic_cast<Behaviour*>(o->m_components[k].get());
      if (b && b->IsAlive() && b->m_awoken) {
        // A callback can start a new sequence here, because the object still counts as active;
        // that is why sequences are stopped again in each pass.
        StopAllSequences(*b);
        b->OnDestroy();
      }
    }
  }
  for (size_t i = 0; i < tree.size(); ++i) {
    if (!handles[i]->target) continue;
    for (auto& c : tree[i]->m_components) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopAllSequences(*b);
      c->MarkDestroyed();
    }
    tree[i]->MarkDestroyed();
  }
  // Only the root is moved to the parked list; it owns its children, which go with it.
  if (auto owned = DetachObject(root)) m_deadObjects.push_back(std::move(owned));
}

// Takes the object out of its parent's children or its scene's roots and hands ownership to the
// caller; null when neither list holds it. The whole tree is off-scene afterwards.
std::unique_ptr<GameObject> Engine::DetachObject(GameObject& o) {
  std::vector<std::unique_ptr<GameObject>>* list =
      o.m_parent ? &o.m_parent->m_children : (o.m_scene ? &o.m_scene->m_roots : nullptr);
  std::unique_ptr<GameObject> owned;
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &o; });
    if (it != list->end()) {
      owned = std::move(*it);
      list->erase(it);
    }
  }
  o.m_parent = nullptr;
  o.m_transform.MarkDirty();
  AssignScene(o, nullptr);
  return owned;
}

// Order matters here: queued objects are destroyed first, then dead entries leave the lists of raw
// pointers, and only then is the memory freed.
void Engine::FlushDestruction() {
  for (size_t i = 0; i < m_delayedDestroy.size();) {
    auto& d = m_delayedDestroy[i];
    if (!d.target->target) {
      m_delayedDestroy.erase(m_delayedDestroy.begin() + static_cast<long>(i));
    } else if (time.time + kClockEpsilon >= d.dueTime) {
      // Joins the queue emptied just below, so a delayed object that is due goes in this same
      // flush.
      m_deferredDestroy.push_back(d.target);
      m_delayedDestroy.erase(m_delayedDestroy.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!m_deferredDestroy.empty()) {
    std::vector<std::shared_ptr<ObjectHandle>> batch;
    // Callbacks may queue more while the batch is walked; those go to the emptied queue and form
    // the next batch.
    batch.swap(m_deferredDestroy);
    for (auto& h : batch)
      if (h->target) DestroyImmediate(h->target);
  }
  std::erase_if(m_pendingStart, [](Behaviour* b) { return !b->IsAlive(); });
  if (m_liveDirty) {
    // Slots move down, so each index is written anew: from A, blank, C the list becomes A, C, and
    // C's index changes from 2 to 1.
    std::erase(m_live, nullptr);
    for (size_t i = 0; i < m_live.size(); ++i) m_live[i]->m_liveIndex = static_cast<int>(i);
    m_liveDirty = false;
  }
  CompactSequences();
  m_deadComponents.clear();
  m_deadObjects.clear();
}

// ---------------------------------------------------------------- scenes

Scene& Engine::CreateScene(std::string name, bool makeActive) {
  m_scenes.push_back(std::make_unique<Scene>(std::move(name)));
  Scene& scene = *m_scenes.back();
  if (makeActive) m_activeScene = &scene;
  return scene;
}

void Engine::UnloadScene(Scene& scene) {
  scene.m_loaded = false;
  // Subsystems hear of it while the scene's objects are still there.
  for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->SceneUnloading(scene);
  while (!scene.m_roots.empty()) {
    GameObject* root = scene.m_roots.back().get();
    if (root->IsAlive()) {
      // DestroyObjectTree takes the root out of m_roots through DetachObject, which is what
      // shortens this loop.
      DestroyObjectTree(*root);
    } else {
      m_deadObjects.push_back(std::move(scene.m_roots.back()));
      scene.m_roots.pop_back();
    }
  }
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& p) { return p.get() == &scene; });
  if (it == m_scenes.end()) return;
  // Keeps the scene alive until the function returns, as its address is still compared below.
  auto owned = std::move(*it);
  m_scenes.erase(it);
  if (m_persistent == owned.get()) m_persistent = nullptr;
  if (m_activeScene == owned.get()) {
    m_activeScene = nullptr;
    // The last remaining scene other than the persistent one takes over; if there is none, a fresh
    // "Untitled" scene does, except during shutdown.
    for (auto& s : m_scenes)
      if (s.get() != m_persistent) m_activeScene = s.get();
    if (!m_activeScene && !m_shuttingDown) m_activeScene = &CreateScene("Untitled", true);
  }
}

void Engine::ReplaceScenes(Scene& keep) {
  std::vector<Scene*> doomed;
  for (auto& s : m_scenes)
    if (s.get() != m_persistent && s.get() != &keep) doomed.push_back(s.get());
  m_activeScene = &keep;
  for (Scene* s : doomed) UnloadScene(*s);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // Scenes own whole trees, so the root moves with everything under it, whichever object was
  // passed. No callbacks run, as nothing changes its active state.
  GameObject* root = &*object;
  while (root->m_parent) root = root->m_parent;
  if (root->m_scene == m_persistent || !root->m_scene) return;
  auto& roots = root->m_scene->m_roots;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots.end()) return;
  auto owned = std::move(*it);
  roots.erase(it);
  m_persistent->m_roots.push_back(std::move(owned));
  AssignScene(*root, m_persistent);
  root->m_dontDestroyOnLoad = true;
}

int Engine::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first unnamed slot.
  if (name.empty()) return -1;
  for (size_t i = 0; i < m_layerNames.size(); ++i)
    if (m_layerNames[i] == name) return static_cast<int>(i);
  // An unknown name claims the first free slot: on a new engine the first such name gets 6, the
  // next 7.
  for (size_t i = 6; i < m_layerNames.size(); ++i)
    if (m_layerNames[i].empty()) {
      m_layerNames[i] = std::string(name);
      return static_cast<int>(i);
    }
  Log::Error("No free layer for \"" + std::string(name) + "\": all 32 layers are named.");
  return -1;
}

std::string Engine::LayerToName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(m_layerNames.size())) return {};
  return m_layerNames[layer];
}

// ---------------------------------------------------------------- sequences

SequenceId Engine::StartSequence(Behaviour& host, Sequence sequence) {
  if (!host.IsAlive() || !host.gameObject() || !host.gameObject()->scene() ||
      !host.gameObject()->activeInHierarchy()) {
    Log::Warning("A timed sequence could not start: its host \"" +
                 (host.gameObject() ? host.gameObject()->name() : std::string("?")) +
                 "\" is inactive or destroyed.");
    return {};
  }
  // From here the engine owns the coroutine frame, and ResumeOne or StopSequence destroys it.
  Sequence::Handle handle = sequence.Release();
  uint64_t id = ++m_lastSequenceId;
  m_sequences.push_back({handle, &host, id, false});
  host.m_sequenceCount++;
  // The body runs at once up to its first wait, so a short sequence may be over before its id is
  // returned.
  ResumeOne(m_sequences.size() - 1);
  return SequenceId{id};
}

void Engine::ResumeOne(size_t index) {
  uint64_t id = m_sequences[index].id;
  Sequence::Handle handle = m_sequences[index].handle;
  // The stack tells StopSequence that this frame is executing, and the pass count keeps
  // CompactSequences from moving entries meanwhile.
  m_runningStack.push_back(id);
  ++m_sequencePasses;
  handle.promise().wait = WaitKind::None;
  handle.promise().condition.reset();
  handle.resume();
  --m_sequencePasses;
  m_runningStack.pop_back();
  // The entries may have moved while it ran; find it again by id from where it was.
  size_t at = index < m_sequences.size() && m_sequences[index].id == id ? index : m_sequences.size();
  if (at == m_sequences.size())
    for (size_t i = 0; i < m_sequences.size(); ++i)
      if (m_sequences[i].id == id) at = i;
  if (at == m_sequences.size()) return;
  SequenceEntry& e = m_sequences[at];
  if (e.handle && (e.handle.done() || e.stopRequested)) {
    e.handle.destroy();
    e.handle = {};
    // StopSequence has already lowered the count and cleared the host of a stopped sequence, so
    // the count drops once either way.
    if (e.host) e.host->m_sequenceCount--;
    e.host = nullptr;
    e.stopRequested = false;
  }
}

bool Engine::SequenceReady(const Sequence::promise_type& p) const {
  switch (p.wait) {
    case WaitKind::None: return true;
    case WaitKind::ScaledTime: return time.time + kClockEpsilon >= p.until;
    case WaitKind::RealTime: return time.unscaledTime + kClockEpsilon >= p.until;
    // Strictly greater: a wait begun in frame 10 is not met by another pass in frame 10, but in
    // frame 11.
    case WaitKind::NextFrame: return time.frameCount > p.frame;
    case WaitKind::EndOfFrame: return false;  // only the end-of-frame pass resumes these
    case WaitKind::Condition: return (*p.condition)();
    // An awaited sequence that finished, was stopped or has left the list counts as over, so the
    // waiting one goes on.
    case WaitKind::Sequence: return !IsRunning(SequenceId{p.awaited});
  }
  return true;
}

void Engine::ResumeSequences(bool endOfFrame) {
  ++m_sequencePasses;
  // Sequences started during the pass have already run to their first wait, so they are left for a
  // later pass.
  size_t count = m_sequences.size();
  for (size_t i = 0; i < count; ++i) {
    SequenceEntry& e = m_sequences[i];
    if (!e.handle || e.stopRequested) continue;
    const auto& p = e.handle.promise();
    bool ready = endOfFrame ? p.wait == WaitKind::EndOfFrame : SequenceReady(p);
    // ResumeOne may grow the vector, so the references above are not used after it.
    if (ready) ResumeOne(i);
  }
  --m_sequencePasses;
  CompactSequences();
}

void Engine::CompactSequences() {
  // Passes may be nested and hold indices into the list, so entries are erased only when none is
  // under way.
  if (m_sequencePasses > 0) return;
  std::erase_if(m_sequences, [](const SequenceEntry& e) { return !e.handle; });
}

void Engine::StopSequence(SequenceId id) {
  for (auto& e : m_sequences) {
    if (e.id != id.value || !e.handle || e.stopRequested) continue;
    // The host is released at once, even when the frame can only be destroyed later by ResumeOne.
    // Unknown or ended ids match nothing and are ignored.
    if (e.host) e.host->m_sequenceCount--;
    e.host = nullptr;
    if (std::find(m_runningStack.begin(), m_runningStack.end(), id.value) != m_runningStack.end()) {
      // Never destroy a frame that is on the stack; it ends as it next suspends.
      e.stopRequested = true;
      return;
    }
    e.handle.destroy();
    e.handle = {};
    return;
  }
}

void Engine::StopAllSequences(const Behaviour& host) {
  // Spares the scan for hosts without sequences. In the loop, StopSequence blanks entries without
  // erasing them, so the iteration stays valid.
  if (host.m_sequenceCount == 0) return;
  for (auto& e : m_sequences)
    if (e.host == &host && e.handle) StopSequence(SequenceId{e.id});
}

bool Engine::IsRunning(SequenceId id) const {
  if (!id) return false;
  for (auto& e : m_sequences)
    if (e.id == id.value) return e.handle && !e.stopRequested;
  return false;
}

int Engine::sequenceCount() const {
  int n = 0;
  for (auto& e : m_sequences)
    if (e.handle && !e.stopRequested) ++n;
  return n;
}

}  // namespace engine
