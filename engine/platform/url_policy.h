// Which addresses the game may hand to the system: store pages and web pages only.
#pragma once

#include <string_view>

namespace engine {

// True for an absolute address with one of the allowed schemes (https, http, market,
// itms-apps, amzn) in lower case, written without leading spaces or control characters.
// Everything else (file:, intent:, javascript:, content:, data:, relative or empty
// addresses, "JavaScript:"-style tricks) is refused.
bool IsOpenableUrl(std::string_view url);

}  // namespace engine
