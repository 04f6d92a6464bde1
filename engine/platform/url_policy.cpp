#include "engine/platform/url_policy.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool HostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// A host name: letters, digits, '-' and '.', not empty, not starting with '.'. An optional
// ":port" of digits. No user information ('@'), so "https://store.example@evil.example/"
// cannot show one host and open another.
bool ValidAuthority(std::string_view authority) {
  size_t colon = authority.find(':');
  std::string_view host = authority.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!HostChar(c)) return false;
  if (colon == std::string_view::npos) return true;
  std::string_view port = authority.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "//host[:port]" followed by nothing, or by a path, query or fragment.
bool ValidHierarchical(std::string_view rest) {
  if (!StartsWith(rest, "//")) return false;
  rest.remove_prefix(2);
  size_t end = rest.find_first_of("/?#");
  return ValidAuthority(rest.substr(0, end));
}

// An Android package name: dot-separated parts of letters, digits and '_', each starting with a letter.
bool ValidPackageName(std::string_view name) {
  if (name.empty()) return false;
  bool partStart = true;
  for (char c : name) {
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    if (partStart && !std::isalpha(static_cast<unsigned char>(c))) return false;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    partStart = false;
  }
  return !partStart;
}

// A query of key=value pairs in plain URL characters (no nested scheme, no fragment).
bool ValidQuery(std::string_view query) {
  if (query.empty()) return false;
  for (char c : query)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("=&._-%+").find(c) == std::string_view::npos)
      return false;
  return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > 4096) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c >= 0x7F) return false;  // spaces, control and non-ASCII characters hide the real address
  // Lower-case schemes only: a store link in another case is not one we wrote, so it is refused.
  if (StartsWith(url, "https:")) return ValidHierarchical(url.substr(6));
  // Plain http is not opened: every store and rating page is https or a store scheme. It stays
  // for downloads only (the promotion server's list and pictures), which open nothing.
  if (StartsWith(url, "market:")) {
    constexpr std::string_view kPrefix = "market://details?id=";
    if (!StartsWith(url, kPrefix)) return false;
    std::string_view rest = url.substr(kPrefix.size());
    size_t amp = rest.find('&');
    if (!ValidPackageName(rest.substr(0, amp))) return false;
    return amp == std::string_view::npos || ValidQuery(rest.substr(amp + 1));
  }
  if (StartsWith(url, "itms-apps:")) return ValidHierarchical(url.substr(10));
  if (StartsWith(url, "amzn:")) {
    constexpr std::string_view kPrefix = "amzn://apps/android?";
    return StartsWith(url, kPrefix) && ValidQuery(url.substr(kPrefix.size()));
  }
  return false;
}

}  // namespace engine
