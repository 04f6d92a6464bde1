// Toy Car Studio: the game executable.
#include "engine/app/runner.h"
#include "game/register.h"

int main(int argc, char** argv) {
  engine::GameSetup setup;
  setup.startScene = "start";
  setup.registerComponents = game::RegisterComponents;
  return engine::RunGame(argc, argv, setup);
}
