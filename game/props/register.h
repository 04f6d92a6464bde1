// Registers the level props with the component registry, one family per file.
#pragma once

namespace game {
void RegisterPropsComponents();

void RegisterWaterComponents();     // register_water.cpp: water and what floats in it
void RegisterCarrierComponents();   // register_carriers.cpp: boats, rockets, boosters, magnets, pipes, balloons
void RegisterMachineComponents();   // register_machines.cpp: lifts, planks, springboards, locks, doors, loops
void RegisterSceneryComponents();   // register_scenery.cpp: scenery that answers the car
void RegisterJungleComponents();    // register_jungle.cpp: rope bridges and bouncy pads
}  // namespace game
