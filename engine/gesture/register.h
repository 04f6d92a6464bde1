// Registers the gesture library's main behaviour.
#pragma once

namespace engine {
void RegisterGestureComponents();
}
