/*
 * Fetches a promotion picture over the network and turns its bytes into a texture. DownloadPicture
 * queues a request whose callback decodes the body through TextureFromPicture and hands the caller
 * the texture or null. The id it returns is what CancelPicture needs to drop the request.
 */
#include "game/promo/ad_picture.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/image/picture.h"
#include "engine/net/downloads.h"

namespace game {

std::shared_ptr<engine::Texture> TextureFromPicture(std::span<const uint8_t> encoded) {
  std::optional<engine::Image> image = engine::DecodePicture(encoded, engine::Texture::kMaxSide);
  if (!image) return nullptr;
  auto texture = std::make_shared<engine::Texture>(image->width, image->height, false);
  // Textures keep rows from the bottom.
  std::vector<uint8_t> rows(image->rgba.size());
  // Four bytes per RGBA pixel. The loop mirrors the rows: with a height of 3, picture row 0 goes
  // to texture row 2 and row 2 to row 0.
  const size_t stride = static_cast<size_t>(image->width) * 4;
  for (int y = 0; y < image->height; ++y)
    std::memcpy(rows.data() + static_cast<size_t>(image->height - 1 - y) * stride,
                image->rgba.data() + static_cast<size_t>(y) * stride, stride);
  if (!texture->LoadRawTextureData(rows)) return nullptr;
  return texture;
}

uint64_t DownloadPicture(const std::string& url, std::function<void(std::shared_ptr<engine::Texture>)> done) {
  engine::DownloadRequest request;
  request.url = url;
  request.priority = kAdPicturePriority;
  request.maxBytes = kMaxAdPictureBytes;
  request.timeout = std::chrono::milliseconds(20000);
  request.done = [done = std::move(done)](const engine::DownloadResult& result) {
    std::shared_ptr<engine::Texture> texture;
    if (result.ok) {
      texture = TextureFromPicture(result.body);
      if (!texture) engine::Log::Warning("Promotion picture refused: " + result.url);
    }
    // Runs on failure too, with a null texture, so the caller can end its wait.
    if (done) done(std::move(texture));
  };
  return engine::Downloads::Get().Get(std::move(request));
}

void CancelPicture(uint64_t id) {
  // Id 0 stands for no download; the engine check lets an owner cancel during shutdown, when no
  // engine may be current.
  if (id != 0 && engine::Engine::HasCurrent()) engine::Downloads::Get().Cancel(id);
}

}  // namespace game
