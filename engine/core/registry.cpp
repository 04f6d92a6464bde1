/*
 * Converts between JSON and component field values, and keeps the table of component types that
 * lists those fields. Readers return an empty string on success and otherwise a message describing
 * the problem, so callers test the text rather than catch an error. Each type links to its base,
 * and field lookups follow that chain. A base must therefore be registered before the types
 * derived from it. The registry owns the type records, and its two maps only point to them.
 */
#include "engine/core/registry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// ---------------------------------------------------------------- codecs

std::string JsonTypeError(const char* expected, const nlohmann::json& j) {
  std::string shown = j.dump();
  // 57 characters and three dots keep the excerpt at 60, so a large value cannot flood the
  // message.
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  return std::string("expected ") + expected + ", found " + shown;
}

std::string OutOfRange(const nlohmann::json& j) { return "the number " + j.dump() + " is out of range"; }

std::string RangeNumber(double v, bool whole) {
  char text[32];
  // Seven digits hide the noise of a float widened to double: 0.1f prints as 0.1, not
  // 0.1000000015.
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%.7g", v);
  return text;
}

// A whole-number 12 in a range of 0 to 10 gives "the number 12 is outside 0 to 10 (held at 10)".
std::string RangeFault(double value, const FieldRange& range, double held, bool whole) {
  return "the number " + RangeNumber(value, whole) + " is outside " + RangeNumber(range.min, whole) + " to " +
         RangeNumber(range.max, whole) + " (held at " + RangeNumber(held, whole) + ")";
}

std::string WrongAssetKind(const std::string& name) { return "\"" + name + "\" is not of the field's kind"; }

// Accepts a listed name or a listed number. On failure out keeps its previous value.
std::string ReadEnum(const nlohmann::json& j, const std::vector<std::pair<std::string, int>>& names, int& out) {
  if (j.is_string()) {
    for (auto& [n, v] : names)
      if (n == j.get<std::string>()) {
        out = v;
        return {};
      }
    std::string known;
    for (auto& [n, v] : names) known += (known.empty() ? "" : ", ") + n;
    return "unknown value \"" + j.get<std::string>() + "\" (known: " + known + ")";
  }
  if (j.is_number_integer()) {
    // Checked before narrowing to int: 4294967296 would otherwise wrap to 0 and could match a real
    // value. Unsigned numbers are compared as uint64_t because the largest do not fit int64_t.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX
                               : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
      return OutOfRange(j);
    int v = j.get<int>();
    for (auto& entry : names)
      if (entry.second == v) {
        out = v;
        return {};
      }
    return "no value numbered " + std::to_string(v);
  }
  return JsonTypeError("a value name or number", j);
}

// The first name listed for a value wins; a value without a name is written as its number.
nlohmann::json WriteEnum(int value, const std::vector<std::pair<std::string, int>>& names) {
  for (auto& [n, v] : names)
    if (v == value) return n;
  return value;
}

// The caller's array must have room for maxCount floats. Entries past the end of the JSON array
// are left alone, so [x, y] read into three floats keeps the old z. If an element fails, those
// before it have already been written.
std::string ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return JsonTypeError(maxCount == 2 ? "[x, y]" : "[x, y] or [x, y, z]", j);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return JsonTypeError("a number", j[i]);
    if (!JsonToFloat(j[i], out[i])) return OutOfRange(j[i]);
  }
  return {};
}

std::string ReadColor(const nlohmann::json& j, Color& out) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // The length decides whether alpha is present; without it alpha stays 255. "#FF8000" becomes
    // 1, about 0.502, 0 and alpha 1.
    if (s.size() == 7 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
    else if (s.size() == 9 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    if (n < 3) return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"";
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return {};
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return JsonTypeError("a colour [r, g, b, a]", j);
  // List components are used as they are, not divided by 255, and a list of three leaves alpha at
  // 1.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return JsonTypeError("a number", j[i]);
    if (!JsonToFloat(j[i], c[i])) return OutOfRange(j[i]);
  }
  out = {c[0], c[1], c[2], c[3]};
  return {};
}

std::string ReadObjectPath(const nlohmann::json& j, ReadContext& ctx, GameObject*& out) {
  out = nullptr;
  // Null and the empty string both mean "no reference" and are not errors; out is already null by
  // then.
  if (j.is_null()) return {};
  if (!j.is_string()) return JsonTypeError("an object path", j);
  std::string path = j.get<std::string>();
  if (path.empty()) return {};
  out = ctx.FindObject(path);
  if (!out) return "no object at path \"" + path + "\" in this file";
  return {};
}

std::string ReadLayerMask(const nlohmann::json& j, int& out) {
  if (j.is_number_integer()) {
    // A mask is 32 bits: anything wider is a slip, not a mask.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > UINT32_MAX
                               : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > int64_t{UINT32_MAX}))
      return OutOfRange(j);
    // Going through uint32_t keeps the bit pattern, so 4294967295 and -1 both give a mask with all
    // 32 bits set.
    out = static_cast<int>(static_cast<uint32_t>(j.get<int64_t>()));
    return {};
  }
  if (!j.is_array()) return "expected a layer mask: a number or a list of layer names";
  int mask = 0;
  for (const auto& name : j) {
    if (!name.is_string()) return "expected a layer mask: a number or a list of layer names";
    // Without a running game (validation) only the form is checked.
    if (!Engine::HasCurrent()) continue;
    int layer = Engine::Current().NameToLayer(name.get<std::string>());
    if (layer < 0) return "no layer can be named \"" + name.get<std::string>() + "\"";
    // Layers 3 and 5 give 8 | 32 = 40. When names are only checked for form, the mask stays 0.
    mask |= 1 << layer;
  }
  out = mask;
  return {};
}

std::string ReadComponentPath(const nlohmann::json& j, ReadContext& ctx, GameObject*& out, size_t& index) {
  index = 0;
  out = nullptr;
  if (j.is_string()) {
    const std::string path = j.get<std::string>();
    const size_t hash = path.rfind('#');
    // The suffix must be one to three digits, so the number is at most 999 and stoul can neither
    // fail nor overflow. "Door#" and "Door#1a" count as plain paths.
    const bool numbered = hash != std::string::npos && hash + 1 < path.size() && path.size() - hash <= 4 &&
                          path.find_first_not_of("0123456789", hash + 1) == std::string::npos;
    // An object whose real name ends that way takes precedence. Otherwise "UI/Door#2" is read as
    // the path "UI/Door" with index 2. The index is not compared with the object's components
    // here.
    if (numbered && !ctx.FindObject(path)) {
      index = static_cast<size_t>(std::stoul(path.substr(hash + 1)));
      return ReadObjectPath(nlohmann::json(path.substr(0, hash)), ctx, out);
    }
  }
  return ReadObjectPath(j, ctx, out);
}

nlohmann::json WriteObjectPath(const GameObject* o) {
  // A destroyed object is written as null, which ReadObjectPath reads back as no reference.
  if (!o || !o->IsAlive()) return nullptr;
  return o->Path();
}

// ---------------------------------------------------------------- types

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // Starts at the most derived type, so a field there hides one of the same name in a base.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  // Inserting at the front turns the walk from derived to base into base-first order, so inherited
  // fields are listed before a type's own. The pointers lead into the types' field lists and do
  // not outlive a new registration of the type.
  for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t : chain)
    for (auto& f : t->fields) out.push_back(&f);
  return out;
}

namespace {

// A reference field that points nowhere: none, an empty name, an empty list or a list with a gap.
bool Unset(const nlohmann::json& v) {
  if (v.is_null()) return true;
  if (v.is_string()) return v.get<std::string>().empty();
  // One unset entry is enough: ["A", null] counts as unset, as does a nested empty list.
  if (v.is_array()) return v.empty() || std::any_of(v.begin(), v.end(), [](const nlohmann::json& e) { return Unset(e); });
  return false;
}

}  // namespace

// Needs are gathered from the whole chain, but each name is looked up from this type. The value is
// judged in its written JSON form, and a need that names no field is skipped.
std::vector<std::string> TypeInfo::MissingNeeds(const Component& c) const {
  std::vector<std::string> missing;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const std::string& need : t->needs)
      if (const FieldInfo* f = FindField(need); f && Unset(f->write(c))) missing.push_back(need);
  return missing;
}

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

Registry::Registry() {
  // The two roots of every hierarchy; they have no fields of their own.
  Add("Component", typeid(Component), typeid(void));
  // Component has to be added first, since Add looks the base up at once; typeid(void) marks a
  // type without one.
  Add("Behaviour", typeid(Behaviour), typeid(Component)).fields.push_back(
      {"enabled", true,
       [](Component& c, const nlohmann::json& j, ReadContext& ctx) {
         bool on = true;
         std::string error = FieldCodec<bool>::Read(on, j, ctx);
         // A value of the wrong type leaves the component's state untouched.
         if (error.empty()) static_cast<Behaviour&>(c).SetEnabled(on);
         return error;
       },
       [](const Component& c) { return nlohmann::json(static_cast<const Behaviour&>(c).enabled()); },
       [](const Component& from, Component& to, const RemapContext&) {
         static_cast<Behaviour&>(to).SetEnabled(static_cast<const Behaviour&>(from).enabled());
       }});
}

TypeInfo& Registry::Add(std::string name, std::type_index type, std::type_index base) {
  // The record keeps its address, name and base, so pointers held by derived types remain valid.
  if (auto it = m_byType.find(type); it != m_byType.end()) {
    // Registered again (each run and each test registers its types): the new description
    // replaces the old one, so fields are never listed twice.
    it->second->fields.clear();
    it->second->checks.clear();
    return *it->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  if (base != typeid(void)) {
    info->base = Find(base);
    // The type is still added, but with a null base, so lookups on it will not find inherited
    // fields.
    if (!info->base) Log::Error("Component type \"" + info->name + "\" is registered before its base type.");
  }
  TypeInfo& ref = *info;
  m_byName[ref.name] = &ref;
  m_byType.emplace(type, &ref);
  // Moving the unique_ptr does not move the record, so ref and the map entries stay valid as
  // m_types grows.
  m_types.push_back(std::move(info));
  return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = m_byName.find(std::string(name));
  return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = m_byType.find(type);
  return it == m_byType.end() ? nullptr : it->second;
}

// Types come in the order of their first registration.
std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : m_types) out.push_back(t.get());
  return out;
}

}  // namespace engine
