// A paint tool button: pencil, brush, spray or scatter. Pressing it picks the tool
// for the painter and leans the button over; its tip shows the current colour.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_events.h"
#include "game/paint/draw_mode.h"

namespace engine {
class Registry;
}

namespace game {

class BrushButton final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  std::vector<engine::WeakRef<engine::SpriteRenderer>> colorSprites_;  // tinted with the colour
  DrawMode drawMode_ = DrawMode::Pencil;
  std::shared_ptr<engine::Texture> brush_;  // stamp of the brush, spray and scatter

  void ChangeColor(engine::Color32 color);
  void SelectBrush();

  void Start() override;
  void OnPress(bool isDown) override;
};

void RegisterBrushButton(engine::Registry& r);

}  // namespace game
