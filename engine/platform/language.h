// The system language as far as the game cares: which Chinese script, or another language.
#pragma once

#include <string_view>

namespace engine {

enum class SystemLanguage { Chinese, ChineseSimplified, ChineseTraditional, Other };

// A BCP 47 / POSIX tag ("zh-TW", "zh_CN", "zh-Hant-HK", "zh", "en-US").
SystemLanguage LanguageFromTag(std::string_view tag);

// The first preferred locale of the system (SDL_GetPreferredLocales); Other when unknown.
SystemLanguage DetectSystemLanguage();

}  // namespace engine
