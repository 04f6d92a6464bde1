#include "game/props/register.h"

namespace game {

void RegisterSceneryComponents() {}

}  // namespace game
