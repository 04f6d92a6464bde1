// Reads JSON objects into plain records: each record class lists its fields once,
// Field("Name", &Record::member), and object keys map onto them by exact name. Missing keys
// leave the member at its default; a present key of the wrong type does too, with a warning.
// Input is untrusted: size and nesting depth are limited before parsing.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct JsonLimits {
  size_t maxBytes = 1u << 20;
  int maxDepth = 32;
};

// nullopt (with a warning) when the text is too long, nested too deep or not JSON.
std::optional<nlohmann::json> ParseJsonLimited(std::string_view text, JsonLimits limits = {});

namespace json_field {
// One value of a supported type; false when the JSON value has another type or range.
bool Read(const nlohmann::json& value, int32_t& out);
bool Read(const nlohmann::json& value, int64_t& out);
bool Read(const nlohmann::json& value, float& out);
bool Read(const nlohmann::json& value, double& out);
bool Read(const nlohmann::json& value, bool& out);
bool Read(const nlohmann::json& value, std::string& out);
template <typename V>
bool Read(const nlohmann::json& value, std::vector<V>& out) {
  if (!value.is_array()) return false;
  std::vector<V> items(value.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (!Read(value[i], items[i])) return false;
  out = std::move(items);
  return true;
}
void WarnWrongType(std::string_view key);
}  // namespace json_field

template <typename T>
class JsonFields final {
 public:
  // A member of a plain type: integers, floats, bool, text, or lists of those.
  template <typename M>
  JsonFields& Field(std::string key, M T::*member) {
    m_fields.push_back({std::move(key), [member](const nlohmann::json& value, T& record) {
                          return json_field::Read(value, record.*member);
                        }});
    return *this;
  }

  // A list of nested records, read with their own fields. A wrong element fails the list.
  template <typename U>
  JsonFields& List(std::string key, std::vector<U> T::*member, const JsonFields<U>& fields) {
    m_fields.push_back({std::move(key), [member, fields](const nlohmann::json& value, T& record) {
                          if (!value.is_array()) return false;
                          std::vector<U> items(value.size());
                          for (size_t i = 0; i < items.size(); ++i)
                            if (!fields.ReadInto(value[i], items[i])) return false;
                          (record.*member) = std::move(items);
                          return true;
                        }});
    return *this;
  }

  // Fills `record` from a JSON object; false only when `value` is not an object.
  bool ReadInto(const nlohmann::json& value, T& record) const {
    if (!value.is_object()) return false;
    for (const FieldReader& field : m_fields) {
      auto it = value.find(field.key);
      if (it == value.end()) continue;
      if (!field.read(*it, record)) json_field::WarnWrongType(field.key);
    }
    return true;
  }

  // Parses and reads a whole document whose top level is one record.
  std::optional<T> Parse(std::string_view text, JsonLimits limits = {}) const {
    std::optional<nlohmann::json> doc = ParseJsonLimited(text, limits);
    if (!doc) return std::nullopt;
    T record{};
    if (!ReadInto(*doc, record)) {
      json_field::WarnWrongType("(top level)");
      return std::nullopt;
    }
    return record;
  }

 private:
  struct FieldReader {
    std::string key;
    std::function<bool(const nlohmann::json&, T&)> read;
  };
  std::vector<FieldReader> m_fields;
};

}  // namespace engine
