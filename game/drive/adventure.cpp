/*
 * Casts the current scene controller; null or another kind gives null.
 */
#include "game/drive/adventure.h"

#include "game/core/managers.h"

namespace game {

Adventure* CurrentAdventure() { return dynamic_cast<Adventure*>(Mgr::Scene()); }

}  // namespace game
