// The fonts the build ships, opened with SDL_ttf from the baked content:
// resources/Fonts/DejaVuSans.ttf for digits and Latin text, and
// resources/Fonts/wqy-microhei.ttc for text with characters that DejaVu lacks (Chinese).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/texture.h"

namespace engine::Fonts {

constexpr const char* kLatin = "Fonts/DejaVuSans.ttf";
constexpr const char* kChinese = "Fonts/wqy-microhei.ttc";
constexpr int kMinSize = 4;
constexpr int kMaxSize = 512;
constexpr size_t kMaxTextBytes = 16 * 1024;

// The font for the text: `font` when given, else kLatin unless it lacks a character.
std::string FontFor(const std::string& text, const std::string& font);
// White text on transparency, rows from the bottom; nullopt (logged) when the font or
// the text is unusable. `wrapWidth` > 0 wraps lines at that many pixels; '\n' breaks lines.
std::shared_ptr<Texture> Render(const std::string& text, const std::string& font, int pixelSize, int wrapWidth = 0);

}  // namespace engine::Fonts
