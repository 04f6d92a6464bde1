// The game's runner and components plus LoadOnTap, a button that starts a scene change
// (through the "Loading" scene unless its style says otherwise), so scripts can follow the
// whole change as a player sees it.
#include <filesystem>
#include <string>

#include "engine/app/runner.h"
#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "game/core/services.h"
#include "game/register.h"
#include "tests/support/sprite_taps.h"

namespace {

class LoadOnTap final : public engine::Behaviour {
 public:
  std::string target;
  int style = static_cast<int>(game::LoadType::LoadingFadeAsync);
  bool accepted = false;

  void Update() override {
    for (int n = test::TouchesBeganOnSprite(*gameObject()); n > 0; --n)
      accepted = game::Mgr::Level()->Load(target, 0, static_cast<game::LoadType>(style));
  }
};

void Register() {
  game::RegisterComponents();
  engine::Registry::Instance()
      .Register<LoadOnTap, engine::Behaviour>("LoadOnTap")
      .Field("target", &LoadOnTap::target)
      .Field("style", &LoadOnTap::style)
      .State("accepted", &LoadOnTap::accepted);
}

}  // namespace

int main(int argc, char** argv) {
  engine::GameSetup setup;
  setup.startScene = "start";
  setup.registerComponents = Register;
  setup.engineCreated = [](engine::Engine&, const engine::Options& run) {
    game::SetDataDirectory(run.dataDir.empty() ? game::DefaultDataDirectory() : std::filesystem::path(run.dataDir));
    game::App::SetSettingOverrides(run.settings);
  };
  return engine::RunGame(argc, argv, setup);
}
