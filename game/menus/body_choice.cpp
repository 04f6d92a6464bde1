/*
 * Registers the body selection's controller, which adds nothing to MgrScene.
 */
#include "game/menus/body_choice.h"

#include "engine/core/registry.h"

namespace game {

void RegisterBodyChoice(engine::Registry& r) {
  r.Register<BodyChoice, MgrScene>("MS_SC");
}

}  // namespace game
