// A rectangle of a texture drawn as a quad: 100 pixels per world unit, placed by its pivot.
//
// Loaded by name from content: "Textures/Car" is resources/Textures/Car.png (the whole
// picture, pivot at the centre). "Textures/Stickers#Star" is the sprite "Star" of the
// atlas resources/Textures/Stickers.png, described by resources/Textures/Stickers.atlas.json:
//   { "sprites": { "Star": { "rect": [x, y, w, h], "pivot": [0.5, 0.5] } } }
// (rect in pixels from the bottom-left of the picture, pivot as fractions of the rect).
#pragma once

#include <memory>
#include <string>

#include "engine/render/geometry.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite final : public Asset {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kPixelsPerUnit);

  std::shared_ptr<Texture> texture;
  Rect rect;                    // pixels, from the bottom-left of the texture
  Vec2 pivot{0.5f, 0.5f};       // fraction of the rect
  float pixelsPerUnit = kPixelsPerUnit;

  // Size in world units.
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Local corners relative to the pivot, in world units: min and max.
  Vec2 localMin() const { return {-pivot.x * size().x, -pivot.y * size().y}; }
  Vec2 localMax() const { return {(1 - pivot.x) * size().x, (1 - pivot.y) * size().y}; }
};

}  // namespace engine
