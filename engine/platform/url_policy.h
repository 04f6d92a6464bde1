// Which addresses the game may hand to the system: store pages and secure web pages only.
#pragma once

#include <string_view>

namespace engine {

// True for, in lower case and plain ASCII without spaces or control characters:
//   https://HOST[:PORT][/path, ?query or #fragment]   no user information ("a@b") in front of the host
//   itms-apps://HOST[...]                              the same shape
//   market://details?id=PACKAGE[&key=value...]
//   amzn://apps/android?key=value[&...]
// Everything else (http:, file:, intent:, javascript:, content:, data:, other shapes after
// market: or amzn:, relative or empty addresses) is refused.
bool IsOpenableUrl(std::string_view url);

}  // namespace engine
