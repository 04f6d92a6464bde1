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
  // Bounds are asked for by every pass of every frame; most sprites do not move. The box
  // is kept while the object's world values, the sprite's shape and the flips stay.
  struct Shape {
    const Sprite* sprite = nullptr;
    Rect rect;
    Vec2 pivot;
    float pixelsPerUnit = 0;
    bool flipX = false, flipY = false;
  };
  bool ShapeKept() const;  // the sprite, its shape and the flips are those of m_shape
  mutable uint64_t m_boundsVersion = 0;  // of the transform's world values
  mutable Shape m_shape;
  mutable Bounds m_bounds;
  // The box of the corners turned and scaled as the object was, before moving.
  mutable Quat m_turnedRotation;
  mutable Vec3 m_turnedScale;
  mutable Bounds m_turned;
};

}  // namespace engine
