// Registers the physics components and their designer fields for content.
#pragma once

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
