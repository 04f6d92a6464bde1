#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Corners in the object's space: bottom-left, bottom-right, top-right, top-left.
void LocalCorners(const Sprite& sprite, bool flipX, bool flipY, Vec3 out[4]) {
  Vec2 lo = sprite.localMin(), hi = sprite.localMax();
  float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  out[0] = {lo.x * sx, lo.y * sy, 0};
  out[1] = {hi.x * sx, lo.y * sy, 0};
  out[2] = {hi.x * sx, hi.y * sy, 0};
  out[3] = {lo.x * sx, hi.y * sy, 0};
}

}  // namespace

Bounds SpriteRenderer::bounds() const {
  BoundsKey key{transform().worldVersion(), sprite.get(), {}, {}, 0, flipX, flipY};
  if (sprite) {
    key.rect = sprite->rect;
    key.pivot = sprite->pivot;
    key.pixelsPerUnit = sprite->pixelsPerUnit;
  }
  if (key == m_boundsKey) return m_bounds;
  ObjectPlacement at = ObjectPlacement::Of(transform());
  Bounds b = Bounds::Around(at.position);
  if (sprite) {
    Vec3 corners[4];
    LocalCorners(*sprite, flipX, flipY, corners);
    b = Bounds::Around(at.Apply(corners[0]));
    for (int i = 1; i < 4; ++i) b.Encapsulate(at.Apply(corners[i]));
  }
  m_boundsKey = key;
  m_bounds = b;
  return b;
}

void SpriteRenderer::Submit(DrawList& list, const CameraView& view) const {
  if (!HasContent()) return;
  SDL_Texture* gpu = sprite->texture->GpuTexture(list.context());
  if (!gpu) return;
  ObjectPlacement at = ObjectPlacement::Of(transform());
  Vec3 corners[4];
  LocalCorners(*sprite, flipX, flipY, corners);
  const float w = static_cast<float>(sprite->texture->width()), h = static_cast<float>(sprite->texture->height());
  const Rect& r = sprite->rect;
  const float u0 = r.x / w, u1 = r.xMax() / w, vBottom = GpuV(r.y / h), vTop = GpuV(r.yMax() / h);
  const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  SDL_Color c = ToSdlColor(color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {view.ToPixel(at.Apply(corners[i])), c, uv[i]};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  // The rect's own corners must sit on texel edges too, not only its size.
  const bool onTexels = r.x == std::round(r.x) && r.y == std::round(r.y);
  list.Add(gpu, v, kQuad, onTexels && DrawList::IsTexelExact(v, r.width, r.height));
}

}  // namespace engine
