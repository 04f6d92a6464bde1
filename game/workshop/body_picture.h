// The painted body between texture and picture: textures keep rows from the bottom,
// pictures from the top.
#pragma once

#include <memory>

#include "engine/image/image.h"
#include "engine/render/texture.h"

namespace game {

engine::Image TextureToImage(const engine::Texture& texture);
// Copies the picture into the texture; false (and nothing copied) when the sizes differ.
bool CopyImageToTexture(const engine::Image& image, engine::Texture& texture);

}  // namespace game
