// The start every benchmark of a whole scene shares: the game's components registered, a
// headless engine drawing at 1280x720, content from `contentRoot`, an emptied data folder and a
// new car of body 0, as the garage hands it to the workshop and the adventures.
#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace bench {

std::unique_ptr<engine::Engine> StartGame(const char* contentRoot, const char* dataDir);

// Takes the finish off every finish line of the scene, so that a benchmark drives the road
// for as long as it likes instead of ending at the garage.
void RemoveFinishes(engine::Engine& engine);

}  // namespace bench
