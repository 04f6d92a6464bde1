#include "engine/platform/url_policy.h"

#include <array>

namespace engine {

namespace {
// Lower case only: a store link in another case is not one we wrote, so it is refused.
constexpr std::array<std::string_view, 5> kSchemes = {"https", "http", "market", "itms-apps", "amzn"};
}  // namespace

bool IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > 4096) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7F) return false;  // spaces and control characters hide the real scheme
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, colon);
  bool known = false;
  for (auto s : kSchemes) known = known || s == scheme;
  if (!known) return false;
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
  return !rest.empty();
}

}  // namespace engine
