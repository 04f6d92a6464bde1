// Loading of the drawing assets by name from the content's resource folders.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/render/texture.h"

namespace engine {

// Registers textures, sprites, meshes and materials with Resources.
void RegisterRenderAssetKinds();

// A texture from PNG bytes (static on the GPU); null (logged) when unusable.
std::shared_ptr<Texture> TextureFromPng(std::span<const uint8_t> png, const std::string& name);


}  // namespace engine
