// The device services of this run that the game's managers share: the save
// package and the preference store, both in the data folder.
#pragma once

#include <filesystem>

#include "engine/storage/preferences.h"
#include "engine/storage/save_package.h"

namespace game {

// Where saved cars and preferences live; set once at start-up (--data-dir or the
// platform's per-user folder). Changing it closes the stores opened so far.
void SetDataDirectory(std::filesystem::path folder);
const std::filesystem::path& DataDirectory();

// Opened on first use in the data folder.
engine::SavePackage& SaveStore();
engine::Preferences& PreferenceStore();

}  // namespace game
