/*
 * Turns text into textures: a font is chosen by the characters it must cover, opened at the
 * clamped size, and the rendered surface is copied into a new texture. File contents are cached
 * per file, and open fonts per file and size, so several sizes share one copy of the bytes.
 * Rendered textures are not cached, so each Render() call that succeeds makes a new one.
 */
#include "engine/ui/font_library.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace engine::Fonts {

namespace {

struct OpenFont {
  std::shared_ptr<std::string> bytes;  // SDL_ttf reads from it for as long as the font lives
  TTF_Font* font = nullptr;
};

struct Library {
  std::map<std::string, std::shared_ptr<std::string>> files;
  std::map<std::pair<std::string, int>, OpenFont> fonts;
  bool initFailed = false;
  // The body runs before the members are destroyed, so the fonts close while their bytes still
  // exist.
  ~Library() {
    for (auto& [key, f] : fonts)
      if (f.font) TTF_CloseFont(f.font);
  }
};

Library& Lib() {
  static Library library;
  return library;
}

TTF_Font* Open(const std::string& file, int size) {
  Library& lib = Lib();
  // A failed start is remembered, so it is logged once and not tried again.
  if (!TTF_WasInit() && !lib.initFailed && TTF_Init() != 0) {
    lib.initFailed = true;
    Log::Error(std::string("Fonts cannot be used: ") + TTF_GetError());
  }
  if (lib.initFailed) return nullptr;
  auto key = std::make_pair(file, size);
  // A font that could not be opened is stored too, as null, and so warns once per file and size.
  if (auto it = lib.fonts.find(key); it != lib.fonts.end()) return it->second.font;
  auto& bytes = lib.files[file];
  if (!bytes) {
    auto data = Resources::IsSafeName(file) ? Resources::ReadFile("resources/" + file) : std::nullopt;
    if (!data) {
      Log::Warning("No font resources/" + file);
      // The lookup above inserted an empty entry; removing it lets a later call look for the file
      // again.
      lib.files.erase(file);
      return nullptr;
    }
    bytes = std::make_shared<std::string>(std::move(*data));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!font) Log::Warning("The font " + file + " cannot be opened: " + TTF_GetError());
  lib.fonts[key] = {bytes, font};
  return font;
}

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  // The shifted mask strips the length bits of the lead byte: C3 A9 gives 3, then (3 << 6) | 0x29
  // = 0xE9.
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that does not fit is not consumed, so it is read next as the start of a character.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

std::string FontFor(const std::string& text, const std::string& font) {
  if (!font.empty()) return font;
  // Glyph coverage does not depend on the size, so one fixed size serves every check.
  TTF_Font* latin = Open(kLatin, 32);
  if (!latin) return kChinese;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodePoint(text, i);
    // Control characters need no glyph and must not push Latin text to the other font.
    if (cp == '\n' || cp == '\r' || cp == '\t') continue;
    if (!TTF_GlyphIsProvided32(latin, cp)) return kChinese;
  }
  return kLatin;
}

std::shared_ptr<Texture> Render(const std::string& text, const std::string& font, int pixelSize, int wrapWidth) {
  if (text.empty()) return nullptr;
  if (text.size() > kMaxTextBytes) {
    Log::Warning("A label text longer than 16 KiB is not drawn");
    return nullptr;
  }
  int size = std::clamp(pixelSize, kMinSize, kMaxSize);
  TTF_Font* f = Open(FontFor(text, font), size);
  if (!f) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  // A line break needs the wrapping renderer even without a width; a width of 0 then breaks at
  // newlines only.
  bool wrapped = wrapWidth > 0 || text.find('\n') != std::string::npos;
  SDL_Surface* surface = wrapped ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, std::max(0, wrapWidth))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), white);
  if (!surface) {
    Log::Warning(std::string("A label cannot be drawn: ") + TTF_GetError());
    return nullptr;
  }
  // Gives four bytes per pixel in red, green, blue, alpha order, so a row can be read as Color32.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;
  std::shared_ptr<Texture> texture;
  if (rgba->w <= Texture::kMaxSide && rgba->h <= Texture::kMaxSide) {
    texture = std::make_shared<Texture>(rgba->w, rgba->h, /*streaming=*/false);
    auto pixels = texture->pixels();
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, which may be larger than the width in bytes.
      const auto* row = static_cast<const Color32*>(static_cast<const void*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch));
      // Flips the image: in a texture 10 rows high, surface row 0 goes to row 9.
      std::copy(row, row + rgba->w, pixels.begin() + static_cast<size_t>(rgba->h - 1 - y) * rgba->w);
    }
    SDL_UnlockSurface(rgba);
  } else {
    Log::Warning("A label larger than 4096 pixels is not drawn");
  }
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace engine::Fonts
