// Draws a sprite at its object's transform, tinted by `color` (alpha blends).
#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;  // mirrors about the pivot
  bool flipY = false;

  Bounds bounds() const override;
  bool HasContent() const override { return sprite && sprite->texture; }
  void Submit(DrawList& list, const CameraView& view) const override;
};

}  // namespace engine
