// Registers the UI toolkit's components with their fields, and the atlas asset kind.
#pragma once

namespace engine {
void RegisterUIComponents();
}
