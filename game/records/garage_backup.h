// A backup of the garage for a new or reset tablet: one zip file holding the car list as JSON
// ("garage.json") and every painted body ("bodies/N.png", N the car's place in the list).
//
// Restoring reads such a file as if it came from anyone: every size and count is bounded
// before anything is read, entry names come from the list's places and never from the file,
// pictures are decoded within limits and must have the size of a body. Anything wrong and
// the garage is left exactly as it was, with one message that says why. A restored car that
// the garage already holds (the same painted picture) is not added twice; the garage keeps
// its own cars and fills its free places, up to 27, with the newest cars of the backup.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/save_package.h"

namespace game {

struct BackupOutcome {
  bool ok = false;
  std::string message;   // one line for the grown-up (or the command line) either way
  int cars = 0;          // cars in the file (export: written to it)
  int added = 0;         // restore: cars new to the garage
  int alreadyThere = 0;  // restore: cars the garage held already
  int leftOut = 0;       // restore: newer cars did not leave room for these
};

inline constexpr int kBackupVersion = 1;
inline constexpr const char* kBackupSuffix = ".toycar-garage.zip";
// Every painted body has this size (the workshop's body textures).
inline constexpr int kBodyPictureWidth = 640;
inline constexpr int kBodyPictureHeight = 320;

// The backup of the store's saved cars as zip bytes; nullopt with `error` when the list
// cannot be read or a picture is missing.
std::optional<std::vector<uint8_t>> MakeGarageBackup(engine::SavePackage& store, std::string& error, int* cars = nullptr);
// Writes the backup to `file` atomically.
BackupOutcome ExportGarage(engine::SavePackage& store, const std::filesystem::path& file);

// Adds the cars of a backup to the store. `now` names pictures whose name cannot be kept.
BackupOutcome RestoreGarage(engine::SavePackage& store, std::vector<uint8_t> backup, std::time_t now);
BackupOutcome ImportGarage(engine::SavePackage& store, const std::filesystem::path& file, std::time_t now);

}  // namespace game
