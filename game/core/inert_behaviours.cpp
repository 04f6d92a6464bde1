/*
 * Registers two empty behaviours, so scenes that carry them find known types.
 */
#include "game/core/inert_behaviours.h"

#include "engine/core/registry.h"

namespace game {

void RegisterInertBehaviours(engine::Registry& r) {
  r.Register<ParticleDepth>("ParticleDepth");
  r.Register<HideAndroidButtons>("HideAndroidButtons");
}

}  // namespace game
