// A garage backup is a file a grown-up picks from anywhere: restoring it must refuse what it
// cannot use, never crash, never write outside the data folder, and whatever it accepts must
// leave a garage of at most 27 cars that reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/save_package.h"
#include "game/records/car_data.h"
#include "game/records/garage_backup.h"
#include "game/records/mgr_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    engine::Log::SetEcho(false);
    return std::filesystem::temp_directory_path() / ("toycar-fuzz-backup-" + std::to_string(getpid()));
  }();
  std::filesystem::remove_all(folder);
  {
    engine::SavePackage store(folder / "data");
    const game::BackupOutcome out = game::RestoreGarage(store, std::vector<uint8_t>(data, data + size), 1767225600);
    if (out.ok) {
      auto cars = store.LoadList(game::MgrData::kCarListKey, game::CarDataSerializer{});
      if (out.added > 0 && (!cars || cars->size() > game::MgrData::kMaxCars)) __builtin_trap();
    }
  }
  // Only the data folder itself may hold anything.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != "data") __builtin_trap();
  return 0;
}
