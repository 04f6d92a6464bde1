// The scenes the game changes to by name: those of its flow between screens, and those
// that buttons placed in the content name (an adventure button's adventure, a home
// button's destination). The content check reports every one the content lacks, since a
// change to a missing scene can only fall back to the title.
#pragma once

#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "game/core/flow_scenes.h"

namespace game {

// Appends a fault for every scene named by the flow or by a button in a scene or template
// file under `contentRoot` that has no scenes/<name>.json there.
void CheckNamedScenes(const std::string& contentRoot, std::vector<engine::ContentError>& errors);

}  // namespace game
