// The car-body selection scene's controller; the body buttons do the work.
#pragma once

#include "game/core/mgr_scene.h"

namespace game {

class BodyChoice final : public MgrScene {};

}  // namespace game
