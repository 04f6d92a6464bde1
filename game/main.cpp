// Toy Car Studio: the game executable.
// On Android and iOS SDL starts the app itself and calls SDL_main: this header renames main
// to that (on the desktop it changes nothing).
#include <SDL_main.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "engine/platform/folders.h"
#include "game/app.h"
#include "game/core/flow_scenes.h"
#include "game/core/services.h"
#include "game/core/sound_check.h"
#include "game/menus/scene_names.h"
#include "game/records/garage_backup.h"
#include "game/records/save_listing.h"
#include "game/register.h"

namespace {

std::filesystem::path DataFolder(const engine::Options& options) {
  return options.dataDir.empty() ? game::DefaultDataDirectory() : std::filesystem::path(options.dataDir);
}

constexpr const char* kNoDataFolder = "toycar: the system gives no folder for saved cars; name one with --data-dir\n";

int PrintSaves(const engine::Options& options) {
  std::filesystem::path folder = DataFolder(options);
  if (folder.empty()) {
    std::fputs(kNoDataFolder, stderr);
    return 1;
  }
  game::SetDataDirectory(folder);
  std::string error;
  auto list = game::SavedCarsJson(game::SaveStore(), error);
  if (!list) {
    std::fprintf(stderr, "toycar: the saved car list cannot be read: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", list->dump(2).c_str());
  return 0;
}

// --export-garage and --import-garage: one line on the outcome, 0 only when it succeeded.
int BackUpOrRestore(const engine::Options& options) {
  std::filesystem::path folder = DataFolder(options);
  if (folder.empty()) {
    std::fputs(kNoDataFolder, stderr);
    return 1;
  }
  game::SetDataDirectory(folder);
  engine::Log::SetEcho(false);  // the outcome's own line says what went wrong
  const game::BackupOutcome outcome =
      options.exportGarage.empty()
          ? game::ImportGarage(game::SaveStore(), options.importGarage, std::time(nullptr))
          : game::ExportGarage(game::SaveStore(), options.exportGarage);
  std::fprintf(outcome.ok ? stdout : stderr, "toycar: %s\n", outcome.message.c_str());
  return outcome.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Options options;
  std::string error;
  // Listing the saves needs no engine; every other option is the runner's.
  const bool parsed = engine::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error);
  if (parsed && options.printSaves && !options.help) return PrintSaves(options);
  if (parsed && !options.help && !options.exportGarage.empty() && !options.importGarage.empty()) {
    std::fputs("toycar: --export-garage and --import-garage go one at a time\n", stderr);
    return 2;
  }
  if (parsed && !options.help && (!options.exportGarage.empty() || !options.importGarage.empty()))
    return BackUpOrRestore(options);
  // A run keeps cars from its first scene on; without a folder for them there is no game
  // rather than one that loses them. (The content check keeps nothing.)
  if (parsed && !options.help && !options.validate && DataFolder(options).empty()) {
    std::fputs(kNoDataFolder, stderr);
    return 1;
  }

  engine::GameSetup setup;
  setup.startScene = game::kStartScene;
  setup.registerComponents = game::RegisterComponents;
  setup.checkContent = [](const std::string& contentRoot, std::vector<engine::ContentError>& errors) {
    game::CheckNamedScenes(contentRoot, errors);
    game::CheckSounds(contentRoot, errors);
  };
  setup.engineCreated = [](engine::Engine&, const engine::Options& run) {
    game::SetDataDirectory(DataFolder(run));
    // A run on a folder of its own (every test's) keeps its pictures there too.
    if (run.dataDir.empty())
      if (std::filesystem::path mine = engine::Folders::UserPictures(); !mine.empty()) game::SetPicturesDirectory(mine);
    game::App::SetSettingOverrides(run.settings);
  };
  return engine::RunGame(argc, argv, setup);
}
