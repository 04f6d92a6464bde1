// A texture widget: a whole texture (or the `uv` part of it), e.g. a picture that
// arrived by download. A width or height of 0 takes the picture's own pixel size.
#pragma once

#include <memory>

#include "engine/ui/ui_widget.h"

namespace engine {

class UITexture final : public UIWidget {
 public:
  UITexture() { width = height = 0; }

  std::shared_ptr<Texture> texture;
  Rect uv{0, 0, 1, 1};

  Vec2 size() const override;
  std::shared_ptr<Texture> mainTexture() const override { return texture; }
  Rect uvRect() const override { return uv; }
};

}  // namespace engine
