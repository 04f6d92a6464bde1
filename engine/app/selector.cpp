/*
 * Finds the object that a piece of script text names, in two steps. Parse reads the syntax from
 * left to right into an ObjectSelector without touching the engine. Resolve searches the engine's
 * objects anew at each call, so one selector can be polled while objects come and go. Unknown
 * types and fields therefore show up only in Resolve, which asks the registry. References are read
 * as path texts and go through FindObjectByPath, the lookup that plain paths use too.
 */
#include "engine/app/selector.h"

#include <cctype>

#include "engine/app/object_values.h"
#include "engine/core/registry.h"

namespace engine {

namespace {

// The cast matters: passing a negative char to isalnum is undefined.
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The first component of `object` of registered type `type` that has every filter value.
Component* Matching(GameObject& object, const TypeInfo& type,
                    const std::vector<std::pair<std::string, std::string>>& filters, std::string& error) {
  // A null result has two meanings: with `error` empty this object does not match and the search
  // may go on; with `error` set the search must stop.
  for (auto& c : object.components()) {
    if (!c->IsAlive()) continue;
    const TypeInfo* actual = Registry::Instance().Find(typeid(*c));
    if (!actual || !actual->IsA(&type)) continue;
    bool all = true;
    for (auto& [field, value] : filters) {
      // Looked up in the component's own type, so a filter can use a field that a subtype adds. An
      // unknown field is an error and not a mismatch, so a misspelt name gets reported.
      const FieldInfo* f = actual->FindField(field);
      if (!f || !f->write) {
        error = type.name + " has no field \"" + field + "\"";
        return nullptr;
      }
      bool equal = false;
      std::string compareError;
      // A value that cannot be compared counts as unequal; its message stays in compareError so
      // that it does not end the search.
      if (!CompareValue(f->write(*c), "==", value, equal, compareError) || !equal) {
        all = false;
        break;
      }
    }
    if (all) return c.get();
  }
  return nullptr;
}

}  // namespace

// "A/B/C" looks for a root "A" and then "B/C" below it. Roots may share a name, so when one lacks
// the rest the search moves on to the next.
GameObject* FindObjectByPath(Engine& engine, const std::string& path) {
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (auto& scene : engine.scenes())
    for (auto& root : scene->roots()) {
      if (!root->IsAlive() || root->name() != rootName) continue;
      if (rest.empty()) return root.get();
      if (Transform* t = root->transform().Find(rest)) return t->gameObject();
    }
  return nullptr;
}

std::optional<ObjectSelector> ObjectSelector::Parse(const std::string& text, std::string& error) {
  ObjectSelector s;
  s.m_text = text;
  if (text.empty()) {
    error = "an empty object name";
    return std::nullopt;
  }
  // Anything without a leading @ is a path and is kept whole; whether it exists is for Resolve to
  // find out.
  if (text[0] != '@') return s;
  s.m_isPath = false;
  size_t i = 1;
  while (i < text.size() && NameChar(text[i])) s.m_typeName += text[i++];
  if (s.m_typeName.empty()) {
    error = "\"" + text + "\": a type name must follow @";
    return std::nullopt;
  }
  while (i < text.size() && text[i] == '[') {
    size_t close = text.find(']', i);
    size_t eq = text.find('=', i);
    // The '=' must lie inside this pair of brackets: in "@T[a][b=1]" the first one found belongs
    // to the second filter, so the first filter is refused. An empty value is allowed, an empty
    // field name is not. A value may contain '=' but not ']'.
    if (close == std::string::npos || eq == std::string::npos || eq > close || eq == i + 1) {
      error = "\"" + text + "\": a filter is written [field=value]";
      return std::nullopt;
    }
    s.m_filters.emplace_back(text.substr(i + 1, eq - i - 1), text.substr(eq + 1, close - eq - 1));
    i = close + 1;
  }
  if (i < text.size() && text[i] == '#') {
    ++i;
    std::string digits;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) digits += text[i++];
    // Six digits at most keep std::stoi from overflowing and throwing.
    if (digits.empty() || digits.size() > 6) {
      error = "\"" + text + "\": # must be followed by a match number";
      return std::nullopt;
    }
    s.m_index = std::stoi(digits);
  }
  while (i < text.size() && text[i] == '.') {
    ++i;
    std::string field;
    while (i < text.size() && NameChar(text[i])) field += text[i++];
    if (field.empty()) {
      error = "\"" + text + "\": a field name must follow '.'";
      return std::nullopt;
    }
    // A part that starts with a digit belongs to the field before it: "@NumLockView._Anses.2"
    // gives one step, field "_Anses" with index 2. A second number in a row is refused, since the
    // index is already set.
    if (std::isdigit(static_cast<unsigned char>(field[0]))) {
      bool digits = field.size() <= 6;
      for (char c : field) digits = digits && std::isdigit(static_cast<unsigned char>(c));
      if (!digits || s.m_follow.empty() || s.m_follow.back().index >= 0) {
        error = "\"" + text + "\": a list number follows a field name only (@Type.field.N)";
        return std::nullopt;
      }
      s.m_follow.back().index = std::stoi(field);
      continue;
    }
    s.m_follow.push_back({field, -1});
  }
  // The order is fixed as filters, then number, then fields, so "@T.f#2" ends here with "#2" left
  // over.
  if (i != text.size()) {
    error = "\"" + text + "\": unexpected \"" + text.substr(i) + "\"";
    return std::nullopt;
  }
  return s;
}

GameObject* ObjectSelector::Resolve(Engine& engine, std::string& error) const {
  if (m_isPath) {
    GameObject* o = FindObjectByPath(engine, m_text);
    if (!o) error = "no object \"" + m_text + "\"";
    return o;
  }
  const TypeInfo* type = Registry::Instance().Find(m_typeName);
  if (!type) {
    error = "no registered component type \"" + m_typeName + "\"";
    return nullptr;
  }
  Component* found = nullptr;
  int seen = 0;
  std::string filterError;
  engine.ForEachObject([&](GameObject* o) {
    // After a hit or a filter error the rest of the walk does nothing.
    if (found || !filterError.empty()) return;
    if (Component* c = Matching(*o, *type, m_filters, filterError)) {
      // Counts objects, not components, since Matching returns at most one for each. With #2 and
      // only two matches, `seen` ends at 2 and goes into the message.
      if (seen++ == m_index) found = c;
    }
  });
  if (!filterError.empty()) {
    error = filterError;
    return nullptr;
  }
  if (!found) {
    error = "no object matches " + m_text + " (" + std::to_string(seen) + " match" + (seen == 1 ? "" : "es") + ")";
    return nullptr;
  }
  // Follow reference fields: the first on the matched component, later ones on any component.
  GameObject* at = found->gameObject();
  for (size_t k = 0; k < m_follow.size(); ++k) {
    const std::string& field = m_follow[k].field;
    const int index = m_follow[k].index;
    nlohmann::json value;
    bool have = false;
    for (auto& c : at->components()) {
      if (!c->IsAlive() || (k == 0 && c.get() != found)) continue;
      const TypeInfo* t = Registry::Instance().Find(typeid(*c));
      const FieldInfo* f = t ? t->FindField(field) : nullptr;
      if (!f || !f->write) continue;
      value = f->write(*c);
      have = true;
      break;
    }
    if (!have) {
      error = m_text + ": \"" + at->Path() + "\" has no field \"" + field + "\"";
      return nullptr;
    }
    if (index >= 0) {
      if (!value.is_array()) {
        error = m_text + ": field \"" + field + "\" of \"" + at->Path() + "\" is not a list";
        return nullptr;
      }
      if (static_cast<size_t>(index) >= value.size()) {
        error = m_text + ": field \"" + field + "\" of \"" + at->Path() + "\" holds " +
                std::to_string(value.size()) + " element(s)";
        return nullptr;
      }
      // The element lives inside `value`, so it is taken out before `value` is replaced.
      nlohmann::json element = value[static_cast<size_t>(index)];
      value = std::move(element);
    }
    if (!value.is_string()) {
      error = m_text + ": field \"" + field + "\" of \"" + at->Path() + "\" " +
              (value.is_null() ? "points at nothing" : "is not a reference");
      return nullptr;
    }
    GameObject* next = FindObjectByPath(engine, value.get<std::string>());
    if (!next) {
      error = m_text + ": field \"" + field + "\" points at \"" + value.get<std::string>() + "\", which is gone";
      return nullptr;
    }
    at = next;
  }
  return at;
}

}  // namespace engine
