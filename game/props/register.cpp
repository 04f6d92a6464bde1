#include "game/props/register.h"

#include "game/props/floating_star.h"
#include "game/props/low_gravity_zone.h"
#include "game/props/wind_fan.h"

namespace game {

void RegisterPropsComponents() {
  RegisterWaterComponents();
  RegisterCarrierComponents();
  RegisterMachineComponents();
  RegisterSceneryComponents();
  // The moon's props register themselves.
  LowGravityZone::Register();
  FloatingStar::Register();
  WindFan::Register();
}

}  // namespace game
