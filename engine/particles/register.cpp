/*
 * Makes the particle system known to the engine's registry by tying text names to public members
 * and getters of ParticleSystem in one chained call.
 */
#include "engine/particles/register.h"

#include "engine/core/registry.h"
#include "engine/particles/particle_system.h"

namespace engine {

void RegisterParticleComponents() {
  using P = ParticleSystem;
  // The numbers given to Enum repeat the values of the C++ enumerators and have to change with
  // them: "Cone" is 2 because ParticleShape::Cone is 2. Field and Enum take pointers to writable
  // members, while the two State entries take const getters, so this table offers no way to set
  // those.
  Registry::Instance()
      .Register<P, Renderer>("ParticleSystem")
      .Field("duration", &P::duration)
      .Field("loop", &P::loop)
      .Field("playOnAwake", &P::playOnAwake)
      .Field("startLifetime", &P::startLifetime)
      .Field("startSpeed", &P::startSpeed)
      .Field("startSize", &P::startSize)
      .Field("lifetimeVariation", &P::lifetimeVariation)
      .Field("speedVariation", &P::speedVariation)
      .Field("sizeVariation", &P::sizeVariation)
      .Field("startColor", &P::startColor)
      .Field("randomColors", &P::randomColors)
      .Field("colorOverLifetime", &P::colorOverLifetime)
      .Field("endColor", &P::endColor)
      .Field("gravityModifier", &P::gravityModifier)
      .Field("startRotationRange", &P::startRotationRange)
      .Field("rotationSpeed", &P::rotationSpeed)
      .Enum("simulationSpace", &P::simulationSpace, {{"Local", 0}, {"World", 1}})
      .Field("maxParticles", &P::maxParticles)
      .Field("emissionRate", &P::emissionRate)
      .Field("bursts", &P::bursts)
      .Enum("shape", &P::shape, {{"Point", 0}, {"Circle", 1}, {"Cone", 2}})
      .Field("radius", &P::radius)
      .Field("angle", &P::angle)
      .Field("sprite", &P::sprite)
      .State("isPlaying", &P::isPlaying)
      .State("particleCount", &P::particleCount);
}

}  // namespace engine
