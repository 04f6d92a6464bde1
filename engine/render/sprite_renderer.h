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

 private:
  // Bounds are asked for by every pass of every frame; most sprites do not move.
  struct BoundsKey {
    uint64_t transformVersion = 0;
    const Sprite* sprite = nullptr;
    Rect rect;
    Vec2 pivot;
    float pixelsPerUnit = 0;
    bool flipX = false, flipY = false;
    bool operator==(const BoundsKey&) const = default;
  };
  mutable BoundsKey m_boundsKey;
  mutable Bounds m_bounds;
};

}  // namespace engine
