/*
 * Supplies the size, texture and UV rectangle of a sprite widget, each resolved afresh through
 * activeSprite(), so a new sprite or name takes effect on the next call.
 */
#include "engine/ui/ui_sprite.h"

namespace engine {

std::shared_ptr<Sprite> UISprite::activeSprite() const {
  if (sprite) return sprite;
  if (atlas && !spriteName.empty()) return atlas->GetSprite(spriteName);
  return nullptr;
}

Vec2 UISprite::size() const {
  Vec2 s{width, height};
  if (s.x > 0 && s.y > 0) return s;
  auto current = activeSprite();
  if (!current) return s;
  if (s.x <= 0) s.x = current->rect.width;
  if (s.y <= 0) s.y = current->rect.height;
  return s;
}

std::shared_ptr<Texture> UISprite::mainTexture() const {
  auto current = activeSprite();
  return current ? current->texture : nullptr;
}

// Divides the pixel rectangle by the texture size: x 64 in a 256-wide texture becomes 0.25.
Rect UISprite::uvRect() const {
  auto current = activeSprite();
  if (!current || !current->texture) return {0, 0, 1, 1};
  float w = static_cast<float>(current->texture->width()), h = static_cast<float>(current->texture->height());
  const Rect& r = current->rect;
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace engine
