/*
 * Brings scenes from JSON files into the engine by three routes that meet in Activate.
 * LoadSceneNow reads, parses and activates in one call; LoadScene queues a request that EndFrame
 * carries out the same way; LoadSceneAsync reads at once, parses on another thread and leaves
 * activation to BeginFrame. Both queues are worked from the front, and an operation is marked done
 * before its completed handler runs.
 */
#include "engine/content/scene_manager.h"

#include <chrono>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace engine {

SceneManager& SceneManager::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<SceneManager>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<SceneManager>());
}

bool SceneManager::SceneExists(const std::string& name) const {
  return Resources::FileExists(Content::SceneFile(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  m_pending.push_back({name, mode, op});
  return op;
}

// For background loads this runs on another thread, so it owns its strings, uses no member state
// and hands the first error back in the result for Activate to log.
SceneManager::Parsed SceneManager::ReadAndParse(std::string file, std::string text) {
  Parsed parsed;
  std::vector<ContentError> errors;
  parsed.doc = Content::Parse(file, text, errors);
  if (!errors.empty()) parsed.error = errors.front().Text();
  return parsed;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  std::string file = Content::SceneFile(name);
  // Files come through the content sources on this thread; only parsing runs in the background.
  auto text = Resources::ReadFile(file);
  AsyncLoad load{name, mode, op, {}, {}};
  if (!text) {
    // A missing file gets its result at once and leaves the future empty. BeginFrame must test
    // result before it touches parsed, because waiting on an empty future is undefined. The
    // failure still takes its turn in the queue.
    load.result = Parsed{std::nullopt, "no scene \"" + name + "\" (" + file + ")"};
  } else {
    load.parsed = std::async(std::launch::async, &SceneManager::ReadAndParse, file, std::move(*text));
  }
  m_async.push_back(std::move(load));
  return op;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  std::string file = Content::SceneFile(name);
  auto text = Resources::ReadFile(file);
  if (!text) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no " + file);
    return nullptr;
  }
  return Activate(name, mode, ReadAndParse(file, *text));
}

Scene* SceneManager::Activate(const std::string& name, LoadSceneMode mode, const Parsed& parsed) {
  if (!parsed.doc) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: " + parsed.error);
    return nullptr;
  }
  const nlohmann::json& doc = *parsed.doc;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    // Not a scene at all: an empty scene in its place would leave the player nowhere.
    Log::Error("Scene \"" + name + "\" cannot be loaded: " + Content::SceneFile(name) +
               " holds no { \"scene\": name, \"objects\": [...] }");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  std::vector<ContentError> errors;
  auto roots = Content::LoadSceneObjects(Content::SceneFile(name), doc, errors);
  for (auto& e : errors) Log::Warning(e.Text());

  // Every null return lies above this line, so a refused load leaves the current scenes as they
  // were. Faults reported while building the objects are only logged and do not stop the scene
  // from opening.
  Scene& scene = engine.CreateScene(name, mode == LoadSceneMode::Single);
  if (mode == LoadSceneMode::Single) engine.ReplaceScenes(scene);
  for (auto& root : roots) engine.AdoptTree(std::move(root), scene);
  engine.sceneLoaded.Raise(scene);
  return &scene;
}

void SceneManager::BeginFrame() {
  // Loads activate in the order they were asked for; a held-back one holds the rest.
  while (!m_async.empty()) {
    AsyncLoad& load = m_async.front();
    if (!load.result) {
      // Headless frames do not follow the clock, so they wait for the parse: a run then
      // sees every scene arrive on the same frame, whatever the machine is doing.
      if (Engine::Current().headless) load.parsed.wait();
      if (load.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        load.op->progress = std::max(load.op->progress, 0.1f);
        return;
      }
      // A future gives up its value only once, so the document is kept in result for later frames
      // in case activation is held back.
      load.result = load.parsed.get();
    }
    load.op->progress = 0.9f;
    if (!load.op->allowSceneActivation) return;
    Scene* scene = Activate(load.name, load.mode, *load.result);
    // Copied because pop_front destroys the entry that load refers to. The entry is gone before
    // completed runs, so a handler may queue another load.
    auto op = load.op;
    m_async.pop_front();
    op->failed = scene == nullptr;
    op->progress = 1.0f;
    op->isDone = true;
    if (op->completed) op->completed(*op);
  }
}

void SceneManager::EndFrame() {
  // A load queued by a completed handler or a sceneLoaded listener during this loop is carried out
  // in the same call.
  while (!m_pending.empty()) {
    PendingLoad load = m_pending.front();
    m_pending.pop_front();
    load.op->failed = LoadSceneNow(load.name, load.mode) == nullptr;
    load.op->progress = 1.0f;
    load.op->isDone = true;
    if (load.op->completed) load.op->completed(*load.op);
  }
}

}  // namespace engine
