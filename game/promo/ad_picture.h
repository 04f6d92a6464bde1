// Downloads one promotion picture (PNG or JPEG) into a texture. Pictures over the size
// limit, or whose header claims a side over 4096 px, are refused before decoding.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/render/texture.h"

namespace game {

inline constexpr size_t kMaxAdPictureBytes = 4u << 20;
inline constexpr int kAdPicturePriority = 10;  // pictures go before other downloads

// `done` gets the texture, or null when the download or the picture failed (logged).
// Returns the download's id, for CancelPicture.
uint64_t DownloadPicture(const std::string& url, std::function<void(std::shared_ptr<engine::Texture>)> done);
void CancelPicture(uint64_t id);

// A texture of the picture's size from RGBA rows top first.
std::shared_ptr<engine::Texture> TextureFromPicture(std::span<const uint8_t> encoded);

}  // namespace game
