// Registers the painting component types with their designer fields.
#pragma once

namespace game {

void RegisterPaintComponents();

}  // namespace game
