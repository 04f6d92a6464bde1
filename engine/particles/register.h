// Registers the particle system with its fields.
#pragma once

namespace engine {
void RegisterParticleComponents();
}
