// Registers the driving behaviours with the component registry.
#pragma once

namespace game {
void RegisterDriveComponents();
}
