// Registers the animation components and the clip and controller asset kinds.
#pragma once

namespace engine {

void RegisterAnimComponents();

}  // namespace engine
