// The device services of this run that the game's managers share: the save
// package and the preference store, both in the data folder.
#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/package_cache.h"
#include "engine/storage/preferences.h"
#include "engine/storage/save_package.h"

namespace game {

// Where saved cars, preferences and the package cache live; set once at start-up
// (--data-dir or the platform's folder). Changing it closes the stores opened so far.
// Never set, it is the platform's folder.
void SetDataDirectory(std::filesystem::path folder);
const std::filesystem::path& DataDirectory();

// The platform's private folder for this game (the app's internal storage on Android, the
// per-user preference folder elsewhere); empty, with the reason logged as an error, when the
// system gives none.
std::filesystem::path DefaultDataDirectory();

// Where the grown-ups' corner puts car pictures, colouring pages and backups: the data
// folder's "Pictures" unless set (a run without --data-dir sets the user's pictures folder).
void SetPicturesDirectory(std::filesystem::path folder);
std::filesystem::path PicturesDirectory();

// The folder of asset and scene packages shipped with the game: the content root +
// "/StreamingAssets" unless set (tests set their own).
void SetStreamingAssetsFolder(std::filesystem::path folder);
std::filesystem::path StreamingAssetsFolder();
// Base address of package files: the folder + "/", a path that the package loader reads
// through the file layer on every platform (inside the application package on Android).
std::string StreamingAssetsURL();

// Opened on first use in the data folder.
engine::SavePackage& SaveStore();
engine::Preferences& PreferenceStore();
// Packages fetched through the download cache (emptied after every scene load).
engine::PackageCache& DownloadCache();

}  // namespace game
