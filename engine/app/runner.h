// The main loop that the window run and the headless run share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/content/loader.h"
#include "engine/core/engine.h"

namespace engine {

struct GameSetup {
  std::string startScene;                          // scene loaded when --scene is not given
  std::function<void()> registerComponents;        // fills the component registry
  std::function<void(Engine&, const Options&)> engineCreated;  // adds the game's subsystems
  // The game's own checks of --validate, given the content folder (scenes it needs by name).
  std::function<void(const std::string&, std::vector<ContentError>&)> checkContent;
};

// Runs the game as the command line asks; returns the process exit code
// (0 done, 1 failure, 2 bad arguments).
int RunGame(int argc, char** argv, const GameSetup& setup);

// One headless frame: 1/60 s of game time.
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

}  // namespace engine
