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

bool SpriteRenderer::ShapeKept() const {
  const Sprite* s = sprite.get();
  const Shape& kept = m_shape;
  if (s != kept.sprite || flipX != kept.flipX || flipY != kept.flipY) return false;
  return !s || (s->rect == kept.rect && s->pivot == kept.pivot && s->pixelsPerUnit == kept.pixelsPerUnit);
}

Bounds SpriteRenderer::bounds() const {
  const Transform& t = gameObject()->transform();
  const uint64_t version = t.worldVersion();
  const bool sameShape = ShapeKept();
  if (version == m_boundsVersion && sameShape) return m_bounds;
  // Objects mostly move without turning (parallax layers, a sliding prop): the corners
  // turned and scaled stay, and the box moves with the position. Rounding is monotonic,
  // so the moved box is the box of the moved corners, bit for bit.
  ObjectPlacement at = ObjectPlacement::Of(t);
  if (!sameShape || at.rotation != m_turnedRotation || at.scale != m_turnedScale) {
    m_shape = {sprite.get(), {}, {}, 0, flipX, flipY};
    m_turned = Bounds::Around({});
    if (sprite) {
      m_shape.rect = sprite->rect;
      m_shape.pivot = sprite->pivot;
      m_shape.pixelsPerUnit = sprite->pixelsPerUnit;
      Vec3 corners[4];
      LocalCorners(*sprite, flipX, flipY, corners);
      const ObjectPlacement turn{{}, at.rotation, at.scale};
      m_turned = Bounds::Around(turn.Apply(corners[0]));
      for (int i = 1; i < 4; ++i) m_turned.Encapsulate(turn.Apply(corners[i]));
    }
    m_turnedRotation = at.rotation;
    m_turnedScale = at.scale;
  }
  m_boundsVersion = version;
  m_bounds = {at.position + m_turned.min, at.position + m_turned.max};
  return m_bounds;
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
