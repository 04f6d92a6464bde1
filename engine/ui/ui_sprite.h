// A sprite widget: a picture of an atlas by name (`atlas` + `spriteName`), or a
// sprite given directly ("Textures/buttons/play"). A width or height of 0 takes the
// picture's own pixel size.
#pragma once

#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class UISprite final : public UIWidget {
 public:
  UISprite() { width = height = 0; }

  std::shared_ptr<UIAtlas> atlas;
  std::string spriteName;
  std::shared_ptr<Sprite> sprite;  // used when set, before the atlas

  // The sprite drawn now, or null.
  std::shared_ptr<Sprite> activeSprite() const;

  Vec2 size() const override;
  std::shared_ptr<Texture> mainTexture() const override;
  Rect uvRect() const override;
};

}  // namespace engine
