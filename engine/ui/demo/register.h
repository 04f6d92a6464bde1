// Registers the demo scene's behaviours.
#pragma once

namespace engine {
void RegisterUIDemoComponents();
}
