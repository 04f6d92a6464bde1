#include "game/props/register.h"

namespace game {

void RegisterCarrierComponents() {}

}  // namespace game
