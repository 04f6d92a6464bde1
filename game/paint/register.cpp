#include "game/paint/register.h"

#include "engine/core/registry.h"
#include "game/paint/area_paint.h"
#include "game/paint/brush_button.h"
#include "game/paint/color_bar.h"
#include "game/paint/color32_codec.h"

namespace game {

void RegisterPaintComponents() {
  using A = AreaPaint;
  engine::Registry::Instance()
      .Register<A>("AreaPaint")
      .LayerMask("_LayerMask", &A::layerMask_)
      .Field("_PaintColor", &A::paintColor_)
      .Field("_PaintTex", &A::paintTex_)
      .Field("_CanParticle", &A::canParticle_)
      .Field("_CanAudio", &A::canAudio_)
      .Field("_BrushSize", &A::brushSize_)
      .EnumState("m_DrawMode", [](const A& a) { return a.GetDrawMode(); },
                 {{"Stop", 0}, {"Pencil", 1}, {"Brush", 2}, {"Spray", 3}, {"Scatter", 4}, {"Paster", 5}})
      .State("m_IsPause", &A::m_IsPause)
      .State("m_AutoPaster", &A::m_AutoPaster)
      .State("m_NeedUpdate", &A::m_NeedUpdate)
      .State("m_HitOutside", &A::m_HitOutside)
      .State("m_UVPos", &A::m_UVPos)
      .Check(&A::PaintTextureFault);

  auto& r = engine::Registry::Instance();
  r.Register<BrushButton>("BrushButton")
      .Field("_ColorSprites", &BrushButton::colorSprites_)
      .Enum("_DrawMode", &BrushButton::drawMode_,
            {{"Stop", 0}, {"Pencil", 1}, {"Brush", 2}, {"Spray", 3}, {"Scatter", 4}, {"Paster", 5}})
      .Field("_Brush", &BrushButton::brush_);
  r.Register<ColorBar>("ColorBar")
      .Field("_ColoItems", &ColorBar::coloItems_)
      .Field("_Colors", &ColorBar::colors_)
      .Field("_SubColors", &ColorBar::subColors_)
      .Field("_CurrentItem", &ColorBar::currentItem_)
      .Field("_CurrentColor", &ColorBar::currentColor_)
      .State("m_CanSelect", &ColorBar::m_CanSelect)
      .State("m_CurrentID", &ColorBar::m_CurrentID);
}

}  // namespace game
