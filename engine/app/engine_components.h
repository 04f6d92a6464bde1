// Registers the component types of every engine module (drawing, physics, sound,
// animation, particles, gestures, the UI toolkit and its demo). Safe to call again.
#pragma once

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
