/*
 * Hands a delayed step to the tool manager, holding the owner weakly so that a destroyed owner's
 * step does nothing.
 */
#include "game/workshop/later.h"

#include "game/core/managers.h"
#include "game/core/mgr_tool.h"

namespace game {

void After(float seconds, engine::Object* owner, std::function<void()> step) {
  MgrTool* tool = Mgr::Tool();
  if (!tool || !owner) return;
  engine::WeakRef<engine::Object> alive = owner;
  tool->YieldMethod(seconds, [alive, step = std::move(step)] {
    if (alive) step();
  });
}

}  // namespace game
