/*
 * Registers the promotion behaviours with the engine under their string names. Field entries list
 * set-up members such as prefabs, object links and thresholds; State entries list values that
 * change at run time, such as AdView's pos.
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

// The names are plain strings: the compiler does not notice when one no longer matches its class
// or member, so a rename has to be made in both places.
void RegisterPromoComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<FireBaseLog>("FireBaseLog");
  r.Register<AdButton>("AdButton")
      .Field("_Button", &AdButton::_Button)
      .Field("_Tween", &AdButton::_Tween)
      .State("m_Featured", &AdButton::m_Featured);
  // The static list state is left out, because it belongs to the run and not to one panel.
  r.Register<AdView>("AdView")
      .Field("_AdItem", &AdView::_AdItem)
      .Field("_AdSpace", &AdView::_AdSpace)
      .Field("_Close", &AdView::_Close)
      .Field("_MoveView", &AdView::_MoveView)
      .Field("_BG", &AdView::_BG)
      .State("pos", &AdView::pos);
  // An item without a message reports 0 as its m_Message, otherwise the app's number.
  r.Register<AdItem>("AdItem")
      .Field("_Empty", &AdItem::_Empty)
      .Field("_Loading", &AdItem::_Loading)
      .State("m_Message", [](const AdItem& i) { return i.m_Message ? i.m_Message->AppID : 0; })
      .State("m_Attempts", &AdItem::m_Attempts)
      .State("m_Shown", &AdItem::m_Shown);
  r.Register<FixAdView>("FixAdView").Field("m_TitleHeight", &FixAdView::m_TitleHeight);
  // _RateInterval is a pair of overloaded methods and not a data member, so a lambda picks the
  // reader. It reports the stored counter, which Start has already raised for the current visit.
  r.Register<Rate>("Rate")
      .Field("OK", &Rate::OK)
      .Field("_Chinese", &Rate::_Chinese)
      .Field("_English", &Rate::_English)
      .State("_RateInterval", [](const Rate& rate) { return rate._RateInterval(); });
  r.Register<CenterRate>("CenterRate")
      .Field("_All", &CenterRate::_All)
      .Field("_OK", &CenterRate::_OK)
      .Field("_Late", &CenterRate::_Late)
      .Field("_Platforms", &CenterRate::_Platforms)
      .Field("_Chinese", &CenterRate::_Chinese)
      .Field("_ChineseTr", &CenterRate::_ChineseTr)
      .Field("_English", &CenterRate::_English)
      .Field("_Num", &CenterRate::_Num)
      .State("m_Live", &CenterRate::m_Live)
      .State("_RateInterval", [](const CenterRate& rate) { return rate._RateInterval(); });
}

}  // namespace game
