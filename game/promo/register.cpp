#include "game/promo/register.h"

#include "engine/core/registry.h"
#include "game/promo/fire_base_log.h"

namespace game {

void RegisterPromoComponents() { engine::Registry::Instance().Register<FireBaseLog>("FireBaseLog"); }

}  // namespace game
