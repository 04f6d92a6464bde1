// A picture atlas as the UI toolkit sees it: the named sprites of one texture.
// "Textures/Stickers" is described by resources/Textures/Stickers.atlas.json
// (the format of engine/render/sprite.h); its sprites load as "Textures/Stickers#Name".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/render/sprite.h"

namespace engine {

class UIAtlas final : public Asset {
 public:
  static constexpr size_t kMaxSprites = 4096;

  // Sprite names in ascending text order.
  const std::vector<std::string>& spriteNames() const { return m_names; }
  bool Has(const std::string& sprite) const;
  // The sprite of that name (loaded once), or null.
  std::shared_ptr<Sprite> GetSprite(const std::string& sprite) const;

  // Reads the atlas description; null with `error` set when it is unusable.
  static std::shared_ptr<UIAtlas> Load(const std::string& name, std::string& error);

 private:
  std::vector<std::string> m_names;
  mutable std::map<std::string, std::shared_ptr<Sprite>> m_sprites;
};

void RegisterUIAtlasKind();

}  // namespace engine
