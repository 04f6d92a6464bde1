/*
 * Turns JSON text into a document and single JSON values into C++ values, reporting failure by
 * return value instead of throwing. ParseJsonLimited checks size, then depth, then syntax; the
 * Read overloads then convert the values that a record's fields pick out of the document.
 */
#include "engine/net/json_record.h"

#include <cmath>
#include <limits>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {
namespace {

template <typename I>
bool ReadInteger(const nlohmann::json& value, I& out) {
  // The library stores non-negative literals as unsigned, and is_number_integer is true for those
  // too, so this branch must come first: read as int64_t, a value above its maximum would wrap.
  // For int32_t, 3000000000 exceeds 2147483647 and is refused here.
  if (value.is_number_unsigned()) {
    auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    out = static_cast<I>(v);
    return true;
  }
  if (value.is_number_integer()) {
    auto v = value.get<int64_t>();
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(v);
    return true;
  }
  return false;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonLimited(std::string_view text, JsonLimits limits) {
  if (text.size() > limits.maxBytes) {
    Log::Warning("JSON refused: " + std::to_string(text.size()) + " bytes is over the limit of " +
                 std::to_string(limits.maxBytes));
    return std::nullopt;
  }
  // Measured on the raw text, so a deeply nested document is turned away before the parser builds
  // anything.
  if (JsonNestingDepth(text) > limits.maxDepth) {
    Log::Warning("JSON refused: nested deeper than " + std::to_string(limits.maxDepth));
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr,
                                             /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    Log::Warning("JSON refused: not a valid document");
    return std::nullopt;
  }
  return doc;
}

namespace json_field {

bool Read(const nlohmann::json& value, int32_t& out) { return ReadInteger(value, out); }
bool Read(const nlohmann::json& value, int64_t& out) { return ReadInteger(value, out); }

bool Read(const nlohmann::json& value, double& out) {
  if (!value.is_number()) return false;
  out = value.get<double>();
  return std::isfinite(out);
}

bool Read(const nlohmann::json& value, float& out) {
  double d = 0;
  // The range is checked before narrowing, since converting an out-of-range double is undefined:
  // 1e39 is refused, and out keeps its value.
  if (!Read(value, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool Read(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool Read(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

void WarnWrongType(std::string_view key) {
  Log::Warning("JSON field '" + std::string(key) + "' has the wrong type; left at its default");
}

}  // namespace json_field
}  // namespace engine
