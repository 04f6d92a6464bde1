/*
 * Makes the base of the scene controllers known to the registry.
 */
#include "game/core/mgr_scene.h"

#include "engine/core/registry.h"

namespace game {

void RegisterMgrScene(engine::Registry& r) {
  r.Register<MgrScene>("MgrScene");
}

}  // namespace game
