#include "game/props/register.h"

namespace game {

void RegisterPropsComponents() {
  RegisterWaterComponents();
  RegisterCarrierComponents();
  RegisterMachineComponents();
  RegisterSceneryComponents();
  RegisterJungleComponents();
}

}  // namespace game
