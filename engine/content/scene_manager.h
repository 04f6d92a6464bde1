// Loads scenes by name from scenes/<name>.json: at the end of the frame, at
// once, or in the background with progress and held-back activation.
#pragma once

#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/async_operation.h"
#include "engine/core/engine.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager final : public Subsystem {
 public:
  // The current engine's scene manager, added on first use.
  static SceneManager& Get();

  bool SceneExists(const std::string& name) const;
  // Loads at the end of this frame; the old scene's objects are destroyed then. The
  // operation is done after that, failed when the scene could not be read.
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Reads and parses in the background; activation waits for allowSceneActivation
  // (progress stays at 0.9) and then happens at the start of a frame. Headless runs
  // wait for the parse at the next frame, so their timing never depends on the machine.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads right now; null (with an error logged) when the scene cannot be read.
  Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  bool busy() const { return !m_async.empty() || !m_pending.empty(); }

  void BeginFrame() override;
  void EndFrame() override;

 private:
  struct Parsed {
    std::optional<nlohmann::json> doc;
    std::string error;
  };
  struct AsyncLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    std::future<Parsed> parsed;
    std::optional<Parsed> result;
  };
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
  };

  static Parsed ReadAndParse(std::string file, std::string text);
  Scene* Activate(const std::string& name, LoadSceneMode mode, const Parsed& parsed);

  std::deque<AsyncLoad> m_async;
  std::deque<PendingLoad> m_pending;
};

}  // namespace engine
