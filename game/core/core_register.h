// Registration of the application core's component types.
#pragma once

namespace game {

void RegisterCoreComponents();
void RegisterManagerComponents();

}  // namespace game
