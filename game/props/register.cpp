#include "game/props/register.h"

#include "engine/core/registry.h"
#include "game/props/floating_star.h"
#include "game/props/low_gravity_zone.h"
#include "game/props/wind_fan.h"

namespace game {

void RegisterPropsComponents() {
  RegisterWaterComponents();
  RegisterCarrierComponents();
  RegisterMachineComponents();
  RegisterSceneryComponents();
  // The moon's props.
  auto& r = engine::Registry::Instance();
  RegisterLowGravityZone(r);
  RegisterFloatingStar(r);
  RegisterWindFan(r);
}

}  // namespace game
