// Toy Car Studio: the game executable.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/runner.h"
#include "game/core/app.h"
#include "game/core/services.h"
#include "game/menus/scene_names.h"
#include "game/records/save_listing.h"
#include "game/register.h"

namespace {

std::filesystem::path DataFolder(const engine::Options& options) {
  return options.dataDir.empty() ? game::DefaultDataDirectory() : std::filesystem::path(options.dataDir);
}

int PrintSaves(const engine::Options& options) {
  game::SetDataDirectory(DataFolder(options));
  std::string error;
  auto list = game::SavedCarsJson(game::SaveStore(), error);
  if (!list) {
    std::fprintf(stderr, "toycar: the saved car list cannot be read: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", list->dump(2).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Options options;
  std::string error;
  // Listing the saves needs no engine; every other option is the runner's.
  if (engine::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error) && options.printSaves &&
      !options.help)
    return PrintSaves(options);

  engine::GameSetup setup;
  setup.startScene = "start";
  setup.registerComponents = game::RegisterComponents;
  setup.checkContent = game::CheckNamedScenes;
  setup.engineCreated = [](engine::Engine&, const engine::Options& run) {
    game::SetDataDirectory(DataFolder(run));
    game::App::SetSettingOverrides(run.settings);
  };
  return engine::RunGame(argc, argv, setup);
}
