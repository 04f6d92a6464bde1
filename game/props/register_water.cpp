#include "game/props/register.h"

namespace game {

void RegisterWaterComponents() {}

}  // namespace game
