// Registration of the application core's component types, called from RegisterCoreComponents.
#pragma once

namespace game {

void RegisterManagerComponents();
void RegisterRelayComponents();

}  // namespace game
