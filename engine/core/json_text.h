// Reading JSON that comes from content files and packages. Such text may be damaged or
// hostile, so it is refused before parsing when it is too long or nested too deep: every
// walk over a parsed tree (the object builder, copies, dumps) then stays shallow enough for
// a phone's 1 MiB main-thread stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonTextLimits {
  size_t maxBytes = 8u << 20;
  // Brackets inside brackets; the deepest content file today is 15.
  int maxDepth = 128;
};

// Deepest nesting of '[' and '{' outside strings.
int JsonNestingDepth(std::string_view text);

// The parsed document, or nullopt with `error` saying what is wrong and, for a syntax error
// or a number out of range, at which line and column.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error, JsonTextLimits limits = {});

// A JSON number as a finite float; false for any other value or one out of float's range.
bool JsonToFloat(const nlohmann::json& j, float& out);

}  // namespace engine
