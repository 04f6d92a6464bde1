/*
 * Hands the one shared registry to each painting component's own register function, which adds its
 * type.
 */
#include "game/paint/register.h"

#include "engine/core/registry.h"
#include "game/paint/area_paint.h"
#include "game/paint/brush_button.h"
#include "game/paint/color_bar.h"

namespace game {

void RegisterPaintComponents() {
  auto& r = engine::Registry::Instance();
  RegisterAreaPaint(r);
  RegisterBrushButton(r);
  RegisterColorBar(r);
}

}  // namespace game
