// Registration of the application core's component types.
#pragma once

namespace game {

void RegisterCoreComponents();

}  // namespace game
