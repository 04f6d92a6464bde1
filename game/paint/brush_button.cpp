#include "game/paint/brush_button.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/core/app.h"
#include "game/core/mgr_audio.h"
#include "game/paint/area_paint.h"
#include "game/paint/color_bar.h"
#include "game/workshop/ms_builder.h"

namespace game {

void BrushButton::Start() { m_MgrScene = dynamic_cast<MS_Builder*>(App::MgrScene()); }

void BrushButton::OnPress(bool isDown) {
  if (!isDown) return;
  SelectBrush();
  if (MgrAudio* audio = App::MgrAudio()) audio->MultPlay("touch_press", 1, 1);
}

void BrushButton::ChangeColor(engine::Color32 color) {
  for (const auto& ref : _ColorSprites)
    if (engine::SpriteRenderer* sprite = ref.Get()) sprite->color = engine::ToColor(color);
}

void BrushButton::SelectBrush() {
  if (!m_MgrScene) m_MgrScene = dynamic_cast<MS_Builder*>(App::MgrScene());
  MS_Builder* builder = m_MgrScene.Get();
  if (!builder) return;
  for (const auto& ref : builder->_BrushButtons)
    if (BrushButton* button = ref.Get())
      engine::Tweens::RotateZ(button->gameObject(), button == this ? -45.0f : 0.0f, 0.2f);
  if (AreaPaint* paint = builder->_AreaPaint.Get()) {
    switch (_DrawMode) {
      case DrawMode::Pencil:
        paint->UsePencil();
        break;
      case DrawMode::Brush:
        paint->UseBrush(_Brush, paint->_PaintColor);
        break;
      case DrawMode::Spray:
        paint->UseSpray(_Brush, paint->_PaintColor);
        break;
      case DrawMode::Scatter: {
        ColorBar* bar = builder->_ColorBar.Get();
        paint->UseScatter(_Brush, bar ? bar->GetSelectSubColors() : std::vector<engine::Color32>{});
        break;
      }
      default:
        break;
    }
  }
  builder->_CurrentBrush = this;
}

}  // namespace game
