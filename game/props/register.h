// Registers the level props with the component registry.
#pragma once

namespace game {
void RegisterPropsComponents();
}  // namespace game
