/*
 * Sizes a texture widget, filling a missing side from the uv part's pixels.
 */
#include "engine/ui/ui_texture.h"

namespace engine {

Vec2 UITexture::size() const {
  Vec2 s{width, height};
  if (!texture) return s;
  if (s.x <= 0) s.x = uv.width * texture->width();
  if (s.y <= 0) s.y = uv.height * texture->height();
  return s;
}

}  // namespace engine
