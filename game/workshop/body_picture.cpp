/*
 * Copies pixels between a texture and an RGBA picture of four bytes per pixel, turning the row
 * order over in both directions so that a round trip gives back the same pixels.
 */
#include "game/workshop/body_picture.h"

namespace game {

engine::Image TextureToImage(const engine::Texture& texture) {
  engine::Image image;
  image.width = texture.width();
  image.height = texture.height();
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  auto pixels = texture.GetPixels32();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const engine::Color32 c = pixels[static_cast<size_t>(y) * image.width + x];
      // Row y lands in row height - 1 - y: with height 4, texture row 0 becomes picture row 3.
      uint8_t* out = &image.rgba[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
    }
  return image;
}

bool CopyImageToTexture(const engine::Image& image, engine::Texture& texture) {
  // The byte count is checked as well as the sides, since the loop below indexes by the sides and
  // would read past a short buffer.
  if (image.width != texture.width() || image.height != texture.height() ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return false;
  auto pixels = texture.pixels();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* in = &image.rgba[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
      pixels[static_cast<size_t>(y) * image.width + x] = {in[0], in[1], in[2], in[3]};
    }
  texture.Apply();
  return true;
}

}  // namespace game
