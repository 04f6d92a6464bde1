#include "game/props/register.h"

namespace game {

void RegisterPropsComponents() {
  RegisterWaterComponents();
  RegisterCarrierComponents();
  RegisterMachineComponents();
  RegisterSceneryComponents();
  RegisterIceSlide();
  RegisterConveyorBelt();
}

}  // namespace game
