// The car-body selection scene's controller; the body buttons do the work.
#pragma once

#include "game/core/mgr_scene.h"

namespace engine {
class Registry;
}

namespace game {

class BodyChoice final : public MgrScene {};

void RegisterBodyChoice(engine::Registry& r);

}  // namespace game
