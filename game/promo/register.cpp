/*
 * Hands the shared component registry to the register function of each promotion behaviour in
 * turn; a new behaviour needs its own call here to become known by name.
 */
#include "game/promo/register.h"

#include "engine/core/registry.h"
#include "game/promo/ad_button.h"
#include "game/promo/ad_item.h"
#include "game/promo/ad_view.h"
#include "game/promo/center_rate.h"
#include "game/promo/fire_base_log.h"
#include "game/promo/fix_ad_view.h"
#include "game/promo/rate.h"

namespace game {

void RegisterPromoComponents() {
  auto& r = engine::Registry::Instance();
  RegisterFireBaseLog(r);
  RegisterAdButton(r);
  RegisterAdView(r);
  RegisterAdItem(r);
  RegisterFixAdView(r);
  RegisterRate(r);
  RegisterCenterRate(r);
}

}  // namespace game
