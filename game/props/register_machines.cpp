#include "game/props/register.h"

namespace game {

void RegisterMachineComponents() {}

}  // namespace game
