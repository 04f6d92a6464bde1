/*
 * Passes a step to the timed calls; without that host or an owner the step is dropped and the
 * caller isn't told.
 */
#include "game/workshop/delayed_step.h"

#include "game/core/managers.h"
#include "game/core/timed_calls.h"

namespace game {

void After(float seconds, engine::Object* owner, std::function<void()> step) {
  TimedCalls* tool = Mgr::Tool();
  if (!tool || !owner) return;
  engine::WeakRef<engine::Object> alive = owner;
  tool->YieldMethod(seconds, [alive, step = std::move(step)] {
    if (alive) step();
  });
}

}  // namespace game
