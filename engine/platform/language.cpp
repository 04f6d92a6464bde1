/*
 * Turns a language tag into one of the few languages the game tells apart. Detection builds a tag
 * from the system's first locale and sends it through the same parser that serves tags given as
 * text.
 */
#include "engine/platform/language.h"

#include <SDL.h>

#include <cctype>
#include <string>
#include <vector>

namespace engine {

namespace {

std::vector<std::string> Subtags(std::string_view tag) {
  // Starts with one empty part, so parts[0] exists even for an empty tag. "zh_CN.UTF-8" gives "zh"
  // and "cn".
  std::vector<std::string> parts(1);
  for (char c : tag) {
    if (c == '-' || c == '_') {
      parts.emplace_back();
    } else if (c == '.' || c == '@') {
      break;  // POSIX encoding or modifier ("zh_CN.UTF-8")
    } else {
      parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return parts;
}

}  // namespace

SystemLanguage LanguageFromTag(std::string_view tag) {
  auto parts = Subtags(tag);
  if (parts[0] != "zh") return SystemLanguage::Other;
  // The script subtag decides when present; otherwise the region does.
  for (size_t i = 1; i < parts.size(); ++i) {
    // All subtags are searched for a script before any region counts: "zh-Hans-HK" is Simplified
    // although "hk" alone would mean Traditional.
    if (parts[i] == "hant") return SystemLanguage::ChineseTraditional;
    if (parts[i] == "hans") return SystemLanguage::ChineseSimplified;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    if (p == "cn" || p == "sg" || p == "my") return SystemLanguage::ChineseSimplified;
  }
  return SystemLanguage::Chinese;
}

SystemLanguage DetectSystemLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return SystemLanguage::Other;
  SystemLanguage result = SystemLanguage::Other;
  // SDL ends the list with an entry whose language is null, so an empty list stays Other.
  if (locales[0].language) {
    std::string tag = locales[0].language;
    if (locales[0].country) tag += std::string("-") + locales[0].country;
    result = LanguageFromTag(tag);
  }
  SDL_free(locales);
  return result;
}

}  // namespace engine
