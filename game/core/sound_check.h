// The content check of sounds: a sound the game cannot play is silence and a warning in a
// run, so it must be found before a player meets it.
#pragma once

#include <string>
#include <vector>

#include "engine/content/loader.h"

namespace game {

// Every clip name the code plays by name (content/sounds/NAMES, compiled in).
const std::vector<std::string>& CodeSoundNames();

// Adds a fault for every sound file under resources/ that does not decode, and for every
// name the code plays that has no sound that decodes.
void CheckSounds(const std::string& contentRoot, std::vector<engine::ContentError>& errors);

}  // namespace game
