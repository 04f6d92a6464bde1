#include "game/promo/fire_base_log.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "game/promo/fire_base_analytic.h"

namespace game {

// The scene this relay belongs to. When a scene is unloaded the next one is already
// active, so the active scene would name every exit after the loading screen.
std::string FireBaseLog::SceneName() const {
  if (const engine::Scene* scene = gameObject()->scene()) return scene->name();
  if (!engine::Engine::HasCurrent()) return {};
  return engine::CurrentEngine().activeScene().name();
}

void FireBaseLog::OnEnable() {
  m_SceneName = SceneName();
  FireBaseAnalytic::LogEvent("Enter_" + m_SceneName);
}

void FireBaseLog::OnDestroy() {
  FireBaseAnalytic::LogEvent("Exit_" + (m_SceneName.empty() ? SceneName() : m_SceneName));
}

void RegisterFireBaseLog(engine::Registry& r) {
  r.Register<FireBaseLog>("FireBaseLog");
}

}  // namespace game
