// Registers the workshop component types with their designer fields and run-time state.
#pragma once

namespace game {

void RegisterWorkshopComponents();

}  // namespace game
