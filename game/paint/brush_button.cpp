/*
 * A press makes this button's tool the current one: OnPress checks that the tools accept touches,
 * and SelectBrush turns the buttons, sets up the painter and reports the choice to the PaintTools
 * of the scene. The colour arrives separately, when the colour bar calls ChangeColor.
 */
#include "game/paint/brush_button.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/paint/area_paint.h"
#include "game/paint/color_bar.h"
#include "game/paint/paint_tools.h"

namespace game {

void BrushButton::Start() {}

void BrushButton::OnPress(bool isDown) {
  PaintTools* tools = ScenePaintTools();
  // Releases are ignored. Without PaintTools the press still sounds, but SelectBrush returns at
  // once.
  if (!isDown || (tools && !tools->ToolsTakeTouches())) return;
  SelectBrush();
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("touch_press", 1, 1);
}

void BrushButton::ChangeColor(engine::Color32 color) {
  for (const auto& ref : colorSprites_)
    if (engine::SpriteRenderer* sprite = ref.Get()) sprite->color = engine::ToColor(color);
}

void BrushButton::SelectBrush() {
  PaintTools* tools = ScenePaintTools();
  if (!tools) return;
  // Every button is turned, not just this one, so the one chosen before straightens up.
  for (BrushButton* button : tools->ToolButtons())
    engine::Tweens::RotateZ(button->gameObject(), button == this ? -45.0f : 0.0f, 0.2f);
  if (AreaPaint* paint = tools->ToolPainter()) {
    switch (drawMode_) {
      case DrawMode::Pencil:
        paint->UsePencil();
        break;
      case DrawMode::Brush:
        paint->UseBrush(brush_, paint->paintColor_);
        break;
      case DrawMode::Spray:
        paint->UseSpray(brush_, paint->paintColor_);
        break;
      case DrawMode::Scatter: {
        ColorBar* bar = tools->ToolColorBar();
        // Passing a list selects the scatter with custom colours; without a colour bar the list is
        // empty and the stamps keep the main colour.
        paint->UseScatter(brush_, bar ? bar->GetSelectSubColors() : std::vector<engine::Color32>{});
        break;
      }
      default:
        break;
    }
  }
  tools->ToolSelected(this);
}

void RegisterBrushButton(engine::Registry& r) {
  r.Register<BrushButton>("BrushButton")
      .Field("_ColorSprites", &BrushButton::colorSprites_)
      .Enum("_DrawMode", &BrushButton::drawMode_, kDrawModeNames)
      .Field("_Brush", &BrushButton::brush_);
}

}  // namespace game
