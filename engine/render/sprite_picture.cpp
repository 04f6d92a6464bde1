/*
 * Paints a tree of sprites into an RGBA picture in two passes. The first turns each sprite that
 * can be seen into a 2D affine map with its inverse and grows one world box around them, which
 * fixes the picture's size. The second takes the sprites from back to front and, for the output
 * pixels inside a sprite's box, maps the pixel's centre back into the sprite to find the texel to
 * blend. World z plays no part in the order.
 */
#include "engine/render/sprite_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// One sprite as a 2D affine map from its local units to the world, and back.
struct Placed {
  const SpriteRenderer* renderer = nullptr;
  float ox = 0, oy = 0;            // world position of the local origin
  float ax = 0, ay = 0, bx = 0, by = 0;  // world images of the local x and y units
  // For a world offset (wx, wy) from the origin, local x is ia*wx + ib*wy and local y is ic*wx +
  // id*wy.
  float ia = 0, ib = 0, ic = 0, id = 0;  // the inverse of [ax bx; ay by]
};

}  // namespace

SpritePicture DrawSpriteTree(const GameObject& root, float pixelsPerUnit, int margin, int maxSide) {
  SpritePicture out;
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(pixelsPerUnit > 0)) return out;
  std::vector<Placed> placed;
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (const SpriteRenderer* r : root.GetComponentsInChildren<SpriteRenderer>()) {
    if (!r->enabled() || !r->gameObject()->activeInHierarchy() || !r->HasContent()) continue;
    const Transform& t = r->gameObject()->transform();
    Placed p;
    p.renderer = r;
    // Three points fix an affine map: the images of the origin and of the two unit points.
    // Subtracting the origin's image leaves the axes.
    const Vec3 o = t.TransformPoint({0, 0, 0}), x = t.TransformPoint({1, 0, 0}), y = t.TransformPoint({0, 1, 0});
    p.ox = o.x, p.oy = o.y;
    p.ax = x.x - o.x, p.ay = x.y - o.y, p.bx = y.x - o.x, p.by = y.y - o.y;
    const float det = p.ax * p.by - p.bx * p.ay;
    if (std::abs(det) < 1e-12f) continue;  // squashed flat: nothing to see
    p.ia = p.by / det, p.ib = -p.bx / det, p.ic = -p.ay / det, p.id = p.ax / det;
    const Vec2 lo = r->sprite->localMin(), hi = r->sprite->localMax();
    for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
      const float wx = p.ox + p.ax * c.x + p.bx * c.y, wy = p.oy + p.ay * c.x + p.by * c.y;
      minX = std::min(minX, wx), maxX = std::max(maxX, wx), minY = std::min(minY, wy), maxY = std::max(maxY, wy);
    }
    placed.push_back(p);
  }
  if (placed.empty()) return out;
  // Whole pixels, not one more for a rounding error of the corners' world positions.
  const double w = std::ceil((maxX - minX) * pixelsPerUnit - 1e-3) + 2.0 * margin;
  // With a margin of 8, an extent that comes out as 100.0004 pixels gives ceil(99.9994) + 16 =
  // 116, not 117.
  const double h = std::ceil((maxY - minY) * pixelsPerUnit - 1e-3) + 2.0 * margin;
  // Compared while still double, since a huge extent would not fit the int casts below; the limit
  // also bounds the memory allocated.
  if (w < 1 || h < 1 || w > maxSide || h > maxSide) return out;
  const int width = static_cast<int>(w), height = static_cast<int>(h);
  out.image = {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
  out.parts.assign(static_cast<size_t>(width) * height, 0);
  // Lower sorting orders first; among equals, the order of the tree.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.renderer->sortingOrder < b.renderer->sortingOrder;
  });

  for (size_t index = 0; index < placed.size(); ++index) {
    const Placed& p = placed[index];
    const SpriteRenderer& r = *p.renderer;
    const Sprite& sprite = *r.sprite;
    const Texture& texture = *sprite.texture;
    // May read the pixels back from the texture's source. The span points into the texture's own
    // memory, so nothing in this loop may upload or resize that texture.
    const std::span<const Color32> texels = texture.GetPixels32();
    const Vec2 size = sprite.size();
    const Vec2 lo = sprite.localMin(), hi = sprite.localMax();
    // The sprite's box in output pixels.
    float bx0 = std::numeric_limits<float>::max(), by0 = bx0, bx1 = -bx0, by1 = -bx0;
    for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
      const float px = (p.ox + p.ax * c.x + p.bx * c.y - minX) * pixelsPerUnit + margin;
      // World y grows upwards but picture rows go down, so rows are measured from maxY.
      const float py = (maxY - (p.oy + p.ay * c.x + p.by * c.y)) * pixelsPerUnit + margin;
      bx0 = std::min(bx0, px), bx1 = std::max(bx1, px), by0 = std::min(by0, py), by1 = std::max(by1, py);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(bx0))), x1 = std::min(width, static_cast<int>(std::ceil(bx1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(by0))), y1 = std::min(height, static_cast<int>(std::ceil(by1)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // The pixel's centre in the world, then in the sprite's local units.
        const float wx = minX + (x + 0.5f - margin) / pixelsPerUnit - p.ox;
        const float wy = maxY - (y + 0.5f - margin) / pixelsPerUnit - p.oy;
        float lx = p.ia * wx + p.ib * wy, ly = p.ic * wx + p.id * wy;
        // The pivot is the local origin, so a change of sign mirrors about it.
        if (r.flipX) lx = -lx;
        if (r.flipY) ly = -ly;
        const float u = (lx - lo.x) / size.x, v = (ly - lo.y) / size.y;
        // Rejects the parts of the box that a turned sprite does not cover. The upper ends are
        // excluded because u = 1 already belongs to the texel after the rect.
        if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
        // A rect at x = 10 with width 20 and u = 0.5 reads column 20; the clamp keeps a rect that
        // overhangs the texture from reading outside it.
        const int tx = std::clamp(static_cast<int>(sprite.rect.x + u * sprite.rect.width), 0, texture.width() - 1);
        const int ty = std::clamp(static_cast<int>(sprite.rect.y + v * sprite.rect.height), 0, texture.height() - 1);
        const Color32 t = texels[static_cast<size_t>(ty) * texture.width() + tx];  // rows from the bottom
        const float a = t.a / 255.0f * Clamp01(r.color.a);
        if (a <= 0) continue;
        uint8_t* d = &out.image.rgba[(static_cast<size_t>(y) * width + x) * 4];
        const float src[3] = {t.r * Clamp01(r.color.r), t.g * Clamp01(r.color.g), t.b * Clamp01(r.color.b)};
        // Source-over with colours stored unmultiplied, hence the division by oa, which is above
        // zero because a is. For a = 0.5 over an empty pixel, oa is 0.5 and the colour stays src
        // at full strength.
        const float da = d[3] / 255.0f, oa = a + da * (1 - a);
        for (int c = 0; c < 3; ++c)
          d[c] = static_cast<uint8_t>(std::lround((src[c] * a + d[c] * da * (1 - a)) / oa));
        d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        // A faint texel tints the picture but leaves the pixel to the sprite below. Indices beyond
        // the 16-bit range share the value 65535.
        if (a >= 0.5f) out.parts[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(std::min<size_t>(index + 1, 65535));
      }
  }
  return out;
}

}  // namespace engine
