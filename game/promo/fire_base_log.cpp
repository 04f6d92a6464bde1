#include "game/promo/fire_base_log.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/promo/fire_base_analytic.h"

namespace game {

namespace {

std::string ActiveSceneName() {
  if (!engine::Engine::HasCurrent()) return {};
  return engine::CurrentEngine().activeScene().name();
}

}  // namespace

void FireBaseLog::OnEnable() { FireBaseAnalytic::LogEvent("Enter_" + ActiveSceneName()); }

void FireBaseLog::OnDestroy() { FireBaseAnalytic::LogEvent("Exit_" + ActiveSceneName()); }

}  // namespace game
