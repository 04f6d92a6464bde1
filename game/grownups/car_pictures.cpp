/*
 * Draws a car model into a picture, derives an outline page from it and saves either one as a PNG.
 * The page is made from the picture's part numbers alone, so the paint has no influence on the
 * lines. The functions share no state.
 */
#include "game/grownups/car_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/image/png.h"
#include "engine/render/sprite.h"
#include "engine/storage/atomic_file.h"

namespace game {

engine::SpritePicture CarPicture(const engine::GameObject& model) {
  // A model shown at half size is drawn with twice the pixels per unit, which cancels its scaling.
  // A scale of 0 counts as 1, to avoid dividing by it.
  const float scale = std::abs(model.transform().lossyScale().x);
  return engine::DrawSpriteTree(model, engine::Sprite::kPixelsPerUnit / (scale > 0 ? scale : 1.0f));
}

engine::Image ColouringPage(const engine::SpritePicture& car) {
  constexpr int W = kColouringPageWidth, H = kColouringPageHeight;
  engine::Image page{W, H, std::vector<uint8_t>(static_cast<size_t>(W) * H * 4, 255)};
  const int cw = car.image.width, ch = car.image.height;
  // partAt indexes the parts by width and height, so a picture whose parts don't match its size
  // leaves the page blank.
  if (cw <= 0 || ch <= 0 || car.parts.size() != static_cast<size_t>(cw) * ch) return page;
  // The car fills at most 90 % of either side.
  const double scale = std::min(0.9 * W / cw, 0.9 * H / ch);
  // A car of 1000 x 500 gets scale 3.157 from the width, so left is about 175 and top about 451.
  const double left = (W - cw * scale) / 2, top = (H - ch * scale) / 2;
  auto partAt = [&](int px, int py) -> int {
    // The centre of the page pixel is mapped back to the car. Floor keeps -0.3 outside as -1,
    // where a plain cast would make it column 0.
    const int x = static_cast<int>(std::floor((px + 0.5 - left) / scale));
    const int y = static_cast<int>(std::floor((py + 0.5 - top) / scale));
    if (x < 0 || y < 0 || x >= cw || y >= ch) return 0;
    return car.parts[static_cast<size_t>(y) * cw + x];
  };
  const int r = kOutlineHalfWidth;
  // The scanned box reaches past the car by the line's half width, since the outer half of the
  // outline lies on the paper.
  const int x0 = std::max(0, static_cast<int>(left) - r - 1), x1 = std::min(W, static_cast<int>(left + cw * scale) + r + 1);
  const int y0 = std::max(0, static_cast<int>(top) - r - 1), y1 = std::min(H, static_cast<int>(top + ch * scale) + r + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int here = partAt(x, y);
      // A pixel is black when the part differs this far away on any of four sides, so a straight
      // border is marked on both sides, 16 pixels in all.
      const int around[4] = {partAt(x - r, y), partAt(x + r, y), partAt(x, y - r), partAt(x, y + r)};
      bool edge = false;
      for (int a : around) edge = edge || (a != here && (a != 0 || here != 0));
      if (!edge) continue;
      uint8_t* p = &page.rgba[(static_cast<size_t>(y) * W + x) * 4];
      p[0] = p[1] = p[2] = 0;
    }
  return page;
}

std::filesystem::path WritePicture(const std::filesystem::path& folder, const std::string& stem,
                                   const engine::Image& image, std::string& error, int dotsPerInch) {
  std::optional<std::vector<uint8_t>> png = engine::EncodePng(image, dotsPerInch);
  if (!png) {
    error = "the picture could not be made";
    return {};
  }
  std::error_code ec;
  // A failure here is not reported on its own; it shows when the file is written.
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path file = folder / (stem + ".png");
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = folder / (stem + " " + std::to_string(n) + ".png");
  // Checked again because the loop also ends when " 999" is taken.
  if (std::filesystem::exists(file, ec) || !engine::WriteFileAtomic(file, *png)) {
    error = "it could not be written to " + folder.string();
    return {};
  }
  return file;
}

}  // namespace game
