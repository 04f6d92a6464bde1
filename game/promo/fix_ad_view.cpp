#include "game/promo/fix_ad_view.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_panel.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_root.h"

namespace game {

void FixAdView::Start() {
  engine::UIPanel* panel = gameObject()->GetComponent<engine::UIPanel>();
  if (!panel) return;
  // The visible height in UI units: our UI root always shows manualHeight units from
  // bottom to top, whatever the screen's shape.
  const engine::UIRoot* root = engine::UIRoot::main();
  const float H = static_cast<float>(root ? root->manualHeight : 1000);
  const float T = m_TitleHeight;
  panel->clipping = true;
  panel->clipCenter = {0, -0.5f * H - 0.5f * T};
  panel->clipSize = {2000, H - T};
}

void RegisterFixAdView(engine::Registry& r) {
  r.Register<FixAdView>("FixAdView").Field("m_TitleHeight", &FixAdView::m_TitleHeight);
}

}  // namespace game
