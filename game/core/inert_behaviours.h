// Behaviours that scenes carry but that have nothing to do in this game.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class ParticleDepth final : public engine::Behaviour {};
class HideAndroidButtons final : public engine::Behaviour {};

void RegisterInertBehaviours(engine::Registry& r);

}  // namespace game
