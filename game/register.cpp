#include "game/register.h"

namespace game {

void RegisterComponents() {
  // The game's behaviours join here as their subsystems land.
}

}  // namespace game
