// What the fuzz targets that read content share: the game's component types and the real
// content, so that template copies and asset names in the input resolve as they would in a run.
#pragma once

#include "engine/app/engine_components.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/register.h"

namespace fuzz {

inline engine::Engine& GameEngine() {
  static engine::Engine* engine = [] {
    engine::Log::SetEcho(false);
    engine::RegisterEngineComponents();
    game::RegisterComponents();
    engine::Content::RegisterTemplateKind();
    engine::Resources::SetRoot(TOYCAR_SOURCE_DIR "/content");
    return new engine::Engine();
  }();
  return *engine;
}

}  // namespace fuzz
