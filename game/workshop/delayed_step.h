// Delayed steps of the workshop pieces, hosted by the timed calls (so a scene change
// cancels them) and skipped when their owner is gone by then.
#pragma once

#include <functional>

#include "engine/core/object.h"

namespace game {

void After(float seconds, engine::Object* owner, std::function<void()> step);

}  // namespace game
