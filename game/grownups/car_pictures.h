// Pictures of a child's car for the grown-ups: the car as the garage shows it (body, paint,
// wheels, roof light, decorations), and a colouring page of it to print: the car's black
// outlines on white, A4 landscape at 300 dpi, for crayons.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/image/image.h"
#include "engine/render/sprite_picture.h"

namespace game {

inline constexpr int kColouringPageDpi = 300;
inline constexpr int kColouringPageWidth = 3508;   // 297 mm at 300 dpi
inline constexpr int kColouringPageHeight = 2480;  // 210 mm at 300 dpi
inline constexpr int kOutlineHalfWidth = 8;        // page pixels: lines of about 1.4 mm, for crayons

// Every sprite of a built car model, the painted body at its own resolution.
engine::SpritePicture CarPicture(const engine::GameObject& model);

// Only black and white: a line wherever the car meets the paper or one piece meets another,
// the car as large as the page allows with a margin, centred.
engine::Image ColouringPage(const engine::SpritePicture& car);

// Writes a PNG into `folder` (made when missing) as `stem` + ".png", or with " 2", " 3", ...
// when that name is taken: never over a file. The file written, or empty with `error` set.
std::filesystem::path WritePicture(const std::filesystem::path& folder, const std::string& stem,
                                   const engine::Image& image, std::string& error, int dotsPerInch = 0);

}  // namespace game
