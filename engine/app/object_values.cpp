/*
 * Turns the state of scene objects into JSON, to read one named value, compare a value with script
 * text, or dump whole objects and scenes. ReadObjectValue answers built-in names from the object
 * and its transform and sends other names through the Registry, whose per-field write functions
 * supply the JSON. DumpObject uses the same functions, so both show a field in the same form.
 * CompareValue picks its rule by the JSON kind it is handed. Layer names come from
 * Engine::Current(), so an engine has to exist first.
 */
#include "engine/app/object_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_events.h"

namespace engine {

namespace {

nlohmann::json Vec3Json(Vec3 v) { return {v.x, v.y, v.z}; }

// Where a finger can touch the object, as [left, top, right, bottom] fractions of the screen
// from its top-left corner (the script's coordinates); null when the object is no touch
// target: no enabled collider on an active object, or nothing on it that listens to touches.
nlohmann::json TouchRect(GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  bool listens = false;
  for (auto& c : o.components())
    if (c->IsAlive() && dynamic_cast<UIEventHandler*>(c.get())) listens = true;
  // A camera without pixels counts as no camera, which also keeps the divisions by its width and
  // height below from dividing by zero.
  Camera* cam = Camera::ForLayer(o.layer());
  if (!listens || !cam || cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0) return nullptr;
  bool any = false;
  // Unset until the first usable collider; then they grow to the box round the colliders that
  // count. Boxes (0,0)-(2,1) and (1,-1)-(3,0) give (0,-1)-(3,1).
  Vec2 lo, hi;
  for (auto& c : o.components()) {
    auto* collider = dynamic_cast<Collider2D*>(c.get());
    Vec2 min, max;
    if (!collider || !collider->IsAlive() || !collider->isActiveAndEnabled() || !collider->WorldBounds(min, max))
      continue;
    lo = any ? Vec2{std::min(lo.x, min.x), std::min(lo.y, min.y)} : min;
    hi = any ? Vec2{std::max(hi.x, max.x), std::max(hi.y, max.y)} : max;
    any = true;
  }
  if (!any) return nullptr;
  float z = o.transform().position().z;
  Vec3 a = cam->WorldToScreenPoint({lo.x, lo.y, z}), b = cam->WorldToScreenPoint({hi.x, hi.y, z});
  float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
  // Projection may swap the corners, so min and max sort them again. Camera pixels count y upwards
  // while scripts count downwards: on a height of 720, y from 180 to 540 becomes top 0.25 and
  // bottom 0.75.
  return {std::min(a.x, b.x) / w, 1 - std::max(a.y, b.y) / h, std::max(a.x, b.x) / w, 1 - std::min(a.y, b.y) / h};
}

// Picks an array element by a one-letter name, its place in "xyzw" or else in "rgba", so "b" is
// index 2. A place past the end fails, as "w" does on a three-element vector, and leaves out
// untouched.
bool Element(const nlohmann::json& value, const std::string& name, nlohmann::json& out) {
  static const std::string kXyzw = "xyzw", kRgba = "rgba";
  if (!value.is_array() || name.size() != 1) return false;
  size_t index = kXyzw.find(name[0]);
  if (index == std::string::npos) index = kRgba.find(name[0]);
  if (index == std::string::npos || index >= value.size()) return false;
  out = value[index];
  return true;
}

// The whole text has to be one finite number: strtod stops early on "3px", so end falls short of
// the text's end, and it reads "inf" and "nan", which isfinite turns away. The value of out means
// something only on true.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// The return value says whether op is an ordering operator; the outcome goes to result. Strings
// order character by character, so "10" < "9" holds.
template <typename T>
bool Ordered(const T& a, const T& b, const std::string& op, bool& result) {
  if (op == "<") result = a < b;
  else if (op == ">") result = a > b;
  else if (op == "<=") result = a <= b;
  else if (op == ">=") result = a >= b;
  else return false;
  return true;
}

}  // namespace

bool ReadObjectValue(GameObject& o, const std::string& field, nlohmann::json& out, std::string& error) {
  Transform& t = o.transform();
  // The comma operator lets each of these lines store the value and then return true.
  if (field == "active") return out = o.activeInHierarchy(), true;
  if (field == "activeSelf") return out = o.activeSelf(), true;
  if (field == "name") return out = o.name(), true;
  if (field == "tag") return out = o.tag(), true;
  if (field == "layer") return out = Engine::Current().LayerToName(o.layer()), true;
  if (field == "rotation") return out = WrapAngle(t.eulerAngles().z), true;
  if (field == "position" || field == "scale") return out = Vec3Json(field == "scale" ? t.localScale() : t.position()), true;
  if (field.rfind("position.", 0) == 0 || field.rfind("scale.", 0) == 0) {
    // The prefix test above leaves only two cases, so the first letter tells them apart; 6 and 9
    // are the lengths of "scale." and "position.".
    bool isScale = field[0] == 's';
    std::string axis = field.substr(isScale ? 6 : 9);
    if (Element(Vec3Json(isScale ? t.localScale() : t.position()), axis, out) && axis != "w") return true;
    error = "unknown field \"" + field + "\"";
    return false;
  }
  size_t dot = field.find('.');
  if (dot == std::string::npos) {
    error = "unknown field \"" + field + "\" (object fields: active, activeSelf, name, tag, layer, position.x, "
            "rotation, scale.x, ...; component fields as Type.field)";
    return false;
  }
  // The type name ends at the first dot; the rest may hold another dot for an element.
  std::string typeName = field.substr(0, dot);
  std::string rest = field.substr(dot + 1);
  const TypeInfo* type = Registry::Instance().Find(typeName);
  if (!type) {
    error = "no registered component type \"" + typeName + "\"";
    return false;
  }
  for (auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    // The field is looked up on the component's actual type, not the type asked for, so naming a
    // base type also reaches fields its subtype adds. The first match settles the answer, even
    // when it lacks the field and a later component has it.
    const TypeInfo* actual = Registry::Instance().Find(typeid(*c));
    if (!actual || !actual->IsA(type)) continue;
    std::string fieldName = rest, element;
    const FieldInfo* f = actual->FindField(fieldName);
    // The full rest is tried as a field name before its last part is taken as an element. With no
    // field called "color.r", that text becomes field "color" and element "r", which is index 0.
    if (!f && rest.find('.') != std::string::npos) {
      fieldName = rest.substr(0, rest.rfind('.'));
      element = rest.substr(rest.rfind('.') + 1);
      f = actual->FindField(fieldName);
    }
    if (!f || !f->write) {
      error = typeName + " has no field \"" + rest + "\"";
      return false;
    }
    out = f->write(*c);
    if (element.empty()) return true;
    // The copy keeps the full value as the source while out is overwritten with a single element.
    nlohmann::json whole = out;
    if (Element(whole, element, out)) return true;
    error = typeName + "." + fieldName + " has no element \"" + element + "\"";
    return false;
  }
  error = "\"" + o.Path() + "\" has no " + typeName + " component";
  return false;
}

// Strings come back without the quotes dump() would add, and null as "none", a word CompareValue
// accepts for an absent value.
std::string ShowValue(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "none";
  return value.dump();
}

// Returns whether the comparison could be made, not how it came out: result is set only on true,
// error only on false.
bool CompareValue(const nlohmann::json& actual, const std::string& op, const std::string& expected, bool& result,
                  std::string& error) {
  static const char* kOps[] = {"==", "!=", "<", ">", "<=", ">="};
  bool known = false;
  for (const char* k : kOps) known = known || op == k;
  if (!known) {
    error = "unknown comparison \"" + op + "\" (use == != < > <= >=)";
    return false;
  }
  const bool equality = op == "==" || op == "!=";
  auto finish = [&](bool equal) {
    result = op == "==" ? equal : !equal;
    return true;
  };
  if (actual.is_number()) {
    double want = 0;
    if (!ParseNumber(expected, want)) {
      error = "\"" + expected + "\" is not a number";
      return false;
    }
    double have = actual.get<double>();
    // The tolerance grows with the larger value but stays at least 1e-4: 2000 and 2000.1 count as
    // equal, since 0.1 is below about 0.2. Ordering below is exact, so 2000.1 > 2000 holds as
    // well.
    if (equality) return finish(std::fabs(have - want) <= 1e-4 * std::max({1.0, std::fabs(have), std::fabs(want)}));
    return Ordered(have, want, op, result);
  }
  if (actual.is_boolean()) {
    if (expected != "true" && expected != "false") {
      error = "\"" + expected + "\" is not true or false";
      return false;
    }
    if (!equality) {
      error = "true/false values compare only with == and !=";
      return false;
    }
    return finish(actual.get<bool>() == (expected == "true"));
  }
  if (actual.is_null()) {
    if (!equality) {
      error = "an absent value compares only with == and !=";
      return false;
    }
    return finish(expected == "none" || expected == "null" || expected.empty());
  }
  if (actual.is_string()) {
    const std::string& have = actual.get_ref<const std::string&>();
    if (equality) return finish(have == expected);
    return Ordered(have, expected, op, result);
  }
  // Lists and colours: compare with a JSON text such as [1,0,0,1].
  auto want = nlohmann::json::parse(expected, nullptr, false);
  // The parse call is told not to throw, so malformed text arrives here as a discarded value.
  if (want.is_discarded() || !equality) {
    error = "a list compares only with == and != against a JSON list such as [1, 0, 0, 1]";
    return false;
  }
  if (actual.is_array() && want.is_array() && actual.size() == want.size()) {
    bool equal = true;
    for (size_t i = 0; i < actual.size() && equal; ++i) {
      // Elements use a fixed tolerance of 1e-4, unlike single numbers, whose tolerance scales.
      // Lists of different length skip this loop and come out unequal in the plain comparison at
      // the end.
      if (actual[i].is_number() && want[i].is_number())
        equal = std::fabs(actual[i].get<double>() - want[i].get<double>()) <= 1e-4;
      else
        equal = actual[i] == want[i];
    }
    return finish(equal);
  }
  return finish(actual == want);
}

nlohmann::json DumpObject(GameObject& o) {
  Transform& t = o.transform();
  nlohmann::json j;
  j["path"] = o.Path();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["tag"] = o.tag();
  j["layer"] = Engine::Current().LayerToName(o.layer());
  j["position"] = Vec3Json(t.position());
  j["rotation"] = WrapAngle(t.eulerAngles().z);
  j["scale"] = Vec3Json(t.localScale());
  // The key is left out, not written as null, when the object is no touch target.
  if (nlohmann::json rect = TouchRect(o); !rect.is_null()) j["touchRect"] = std::move(rect);
  nlohmann::json components = nlohmann::json::array();
  for (auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    nlohmann::json entry;
    const TypeInfo* type = Registry::Instance().Find(typeid(*c));
    entry["type"] = type ? type->name : std::string("(unregistered)");
    nlohmann::json fields = nlohmann::json::object();
    // An unregistered component still gets an entry, with empty fields, and a field without a
    // write function is skipped.
    if (type)
      for (const FieldInfo* f : type->AllFields())
        if (f->write) fields[f->name] = f->write(*c);
    entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  j["components"] = std::move(components);
  return j;
}

nlohmann::json DumpScenes(Engine& engine) {
  nlohmann::json j;
  j["activeScene"] = engine.activeScene().name();
  nlohmann::json scenes = nlohmann::json::array();
  for (auto& scene : engine.scenes()) {
    nlohmann::json s;
    s["name"] = scene->name();
    s["loaded"] = scene->isLoaded();
    nlohmann::json objects = nlohmann::json::array();
    // An explicit stack gives parents before children. Pushing in reverse keeps scene order: with
    // roots A and B and C under A, B then A are pushed, and the output is A, C, B.
    std::vector<GameObject*> stack;
    for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Skipping a dead object also skips its children, as they are pushed only after this test.
      if (!o->IsAlive()) continue;
      objects.push_back(DumpObject(*o));
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
    s["objects"] = std::move(objects);
    scenes.push_back(std::move(s));
  }
  j["scenes"] = std::move(scenes);
  return j;
}

}  // namespace engine
