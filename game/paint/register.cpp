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
      .LayerMask("_LayerMask", &A::_LayerMask)
      .Field("_PaintColor", &A::_PaintColor)
      .Field("_PaintTex", &A::_PaintTex)
      .Field("_CanParticle", &A::_CanParticle)
      .Field("_CanAudio", &A::_CanAudio)
      .Field("_BrushSize", &A::_BrushSize)
      .EnumState("m_DrawMode", [](const A& a) { return a._DrawMode(); },
                 {{"Stop", 0}, {"Pencil", 1}, {"Brush", 2}, {"Spray", 3}, {"Scatter", 4}, {"Paster", 5}})
      .State("m_IsPause", &A::m_IsPause)
      .State("m_AutoPaster", &A::m_AutoPaster)
      .State("m_NeedUpdate", &A::m_NeedUpdate)
      .State("m_HitOutside", &A::m_HitOutside)
      .State("m_UVPos", &A::m_UVPos)
      .Check(&A::PaintTextureFault);

  auto& r = engine::Registry::Instance();
  r.Register<BrushButton>("BrushButton")
      .Field("_ColorSprites", &BrushButton::_ColorSprites)
      .Enum("_DrawMode", &BrushButton::_DrawMode,
            {{"Stop", 0}, {"Pencil", 1}, {"Brush", 2}, {"Spray", 3}, {"Scatter", 4}, {"Paster", 5}})
      .Field("_Brush", &BrushButton::_Brush);
  r.Register<ColorBar>("ColorBar")
      .Field("_ColoItems", &ColorBar::_ColoItems)
      .Field("_Colors", &ColorBar::_Colors)
      .Field("_SubColors", &ColorBar::_SubColors)
      .Field("_CurrentItem", &ColorBar::_CurrentItem)
      .Field("_CurrentColor", &ColorBar::_CurrentColor)
      .State("m_CanSelect", &ColorBar::m_CanSelect)
      .State("m_CurrentID", &ColorBar::m_CurrentID);
}

}  // namespace game
