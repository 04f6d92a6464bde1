/*
 * Turns untrusted text into a JSON tree or a readable error. Size is checked first, then nesting
 * depth, and only text within both limits reaches the recursive-free scan's successor, the parser.
 * Parser exceptions end here as an error string and nullopt.
 */
#include "engine/core/json_text.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// 1-based line and column of a byte offset.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

int JsonNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // An escaped quote must not end the string, or brackets in the rest of it would count.
      // [{"a":"]"}] gives 2.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error, JsonTextLimits limits) {
  if (text.size() > limits.maxBytes) {
    error = std::to_string(text.size()) + " bytes, over the limit of " + std::to_string(limits.maxBytes);
    return std::nullopt;
  }
  if (JsonNestingDepth(text) > limits.maxDepth) {
    error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's byte position counts from 1, so byte 1 is offset 0; the test keeps 0 from
    // wrapping around.
    auto [line, column] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string what = e.what();
    // Drops the library's own prefix and position, already given above.
    size_t cut = what.find("syntax error");
    error = "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
            (cut == std::string::npos ? what : what.substr(cut));
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e400") is valid JSON that the parser cannot hold.
    std::string what = e.what();
    size_t cut = what.find("] ");
    error = "bad JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2));
  }
  return std::nullopt;
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Checked before the cast, since converting an out-of-range double to float is undefined. 1e39
  // is refused and `out` stays untouched.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

}  // namespace engine
