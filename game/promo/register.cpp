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
  r.Register<FireBaseLog>("FireBaseLog");
  r.Register<AdButton>("AdButton")
      .Field("_Button", &AdButton::button_)
      .Field("_Tween", &AdButton::tween_)
      .State("m_Featured", &AdButton::m_Featured);
  r.Register<AdView>("AdView")
      .Field("_AdItem", &AdView::adItem_)
      .Field("_AdSpace", &AdView::adSpace_)
      .Field("_Close", &AdView::close_)
      .Field("_MoveView", &AdView::moveView_)
      .Field("_BG", &AdView::bg_)
      .State("pos", &AdView::pos);
  r.Register<AdItem>("AdItem")
      .Field("_Empty", &AdItem::empty_)
      .Field("_Loading", &AdItem::loading_)
      .State("m_Message", [](const AdItem& i) { return i.m_Message ? i.m_Message->AppID : 0; })
      .State("m_Attempts", &AdItem::m_Attempts)
      .State("m_Shown", &AdItem::m_Shown);
  r.Register<FixAdView>("FixAdView").Field("m_TitleHeight", &FixAdView::m_TitleHeight);
  r.Register<Rate>("Rate")
      .Field("OK", &Rate::OK)
      .Field("_Chinese", &Rate::chinese_)
      .Field("_English", &Rate::english_)
      .State("_RateInterval", [](const Rate& rate) { return rate.GetRateInterval(); });
  r.Register<CenterRate>("CenterRate")
      .Field("_All", &CenterRate::all_)
      .Field("_OK", &CenterRate::ok_)
      .Field("_Late", &CenterRate::late_)
      .Field("_Platforms", &CenterRate::platforms_)
      .Field("_Chinese", &CenterRate::chinese_)
      .Field("_ChineseTr", &CenterRate::chineseTr_)
      .Field("_English", &CenterRate::english_)
      .Field("_Num", &CenterRate::num_)
      .State("m_Live", &CenterRate::m_Live)
      .State("_RateInterval", [](const CenterRate& rate) { return rate.GetRateInterval(); });
}

}  // namespace game
