// The game executable's runner with one extra component, TapCounter, so that scripts
// can see their taps land: the automation fixture's "taps" scene uses it.
#include <string>

#include "engine/app/runner.h"
#include "engine/content/scene_manager.h"
#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/sprite_taps.h"

namespace {

class TapCounter final : public engine::Behaviour {
 public:
  int id_ = 0;
  std::string loadScene_;  // loaded when tapped, if set
  int taps = 0;

  void Update() override {
    for (int n = test::TouchesBeganOnSprite(*gameObject()); n > 0; --n) {
      ++taps;
      if (!loadScene_.empty()) engine::SceneManager::Get().LoadScene(loadScene_);
    }
  }
};

void Register() {
  engine::Registry::Instance()
      .Register<TapCounter, engine::Behaviour>("TapCounter")
      .Field("_ID", &TapCounter::id_)
      .Field("_LoadScene", &TapCounter::loadScene_)
      .State("taps", &TapCounter::taps);
}

}  // namespace

int main(int argc, char** argv) {
  engine::GameSetup setup;
  setup.startScene = "taps";
  setup.registerComponents = Register;
  return engine::RunGame(argc, argv, setup);
}
