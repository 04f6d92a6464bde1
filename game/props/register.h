// Registers the level props with the component registry, one family per file.
#pragma once

namespace game {
void RegisterPropsComponents();

void RegisterWaterComponents();     // register_water.cpp: water and what floats in it
void RegisterCarrierComponents();   // register_carriers.cpp: boats, rockets, boosters, magnets, pipes, balloons
void RegisterMachineComponents();   // register_machines.cpp: lifts, planks, springboards, locks, doors, loops
void RegisterSceneryComponents();   // register_scenery.cpp: scenery that answers the car
// The snowy mountain's props, each registered in its own file.
void RegisterIceSlide();
void RegisterConveyorBelt();
}  // namespace game
