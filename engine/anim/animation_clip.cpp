/*
 * Turns the JSON text of a clip into curves and events, and hooks that reading into the resource
 * system. The registered loader reads the file and calls Parse, which passes the document to
 * ReadClip, which in turn runs ReadCurve or ReadEvent on each list item. The item readers return a
 * reason, empty on success; ReadClip and Parse put it in `error` and return null. One bad item
 * therefore rejects the whole clip, and a returned clip has time-sorted events and curves with at
 * least one key each.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/content/resources.h"
#include "engine/core/json_text.h"

namespace engine {

namespace {

bool ReadTime(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double t = j.get<double>();
  // The range is checked on the double, before narrowing, so a value such as 1e300 never reaches
  // the float cast. Both 0 and kMaxLength are accepted, and `out` is untouched on failure.
  if (!std::isfinite(t) || t < 0 || t > AnimationClip::kMaxLength) return false;
  out = static_cast<float>(t);
  return true;
}

// Numbers (or a list of up to four) blend between keys; anything else steps.
bool ReadNumbers(const nlohmann::json& j, AnimKey& key, int& width) {
  if (j.is_number()) {
    width = 1;
    return JsonToFloat(j, key.v[0]);
  }
  if (!j.is_array() || j.empty() || j.size() > 4) return false;
  for (size_t i = 0; i < j.size(); ++i)
    if (!JsonToFloat(j[i], key.v[i])) return false;
  // A list sets its width only after every element has converted. [1, "a"] or a list of five
  // leaves the caller's width at 0, which a Field curve then holds as a stepped value.
  width = static_cast<int>(j.size());
  return true;
}

std::string ReadCurve(const nlohmann::json& c, AnimCurve& curve) {
  if (!c.is_object()) return "a curve must be an object";
  curve.path = c.value("path", std::string());
  std::string prop = c.value("property", std::string());
  if (prop == "position") curve.property = AnimProperty::Position;
  else if (prop == "rotation") curve.property = AnimProperty::Rotation;
  else if (prop == "scale") curve.property = AnimProperty::Scale;
  else if (prop == "alpha") curve.property = AnimProperty::Alpha;
  else if (prop == "sprite") curve.property = AnimProperty::Sprite;
  else if (auto dot = prop.find('.'); dot != std::string::npos && dot > 0 && dot + 1 < prop.size()) {
    curve.property = AnimProperty::Field;
    curve.typeName = prop.substr(0, dot);
    curve.field = prop.substr(dot + 1);
  } else {
    return "unknown property \"" + prop + "\"";
  }
  std::string interpolation = c.value("interpolation", std::string("linear"));
  if (interpolation != "linear" && interpolation != "step") return "unknown interpolation \"" + interpolation + "\"";
  curve.step = interpolation == "step" || curve.property == AnimProperty::Sprite;
  const auto it = c.find("keys");
  // ReadClip calls keys.back() on each accepted curve, so an empty list must fail here.
  if (it == c.end() || !it->is_array() || it->empty()) return "curve \"" + prop + "\" has no keys";
  if (it->size() > AnimationClip::kMaxKeys) return "curve \"" + prop + "\" has too many keys";
  for (auto& k : *it) {
    if (!k.is_array() || k.size() != 2) return "a key is [time, value]";
    AnimKey key;
    if (!ReadTime(k[0], key.time)) return "bad key time " + k[0].dump();
    int width = 0;
    // Sprite curves skip the number reader, which keeps their width at 0.
    bool numeric = curve.property != AnimProperty::Sprite && ReadNumbers(k[1], key, width);
    if (curve.property == AnimProperty::Sprite && !k[1].is_string() && !k[1].is_null())
      return "sprite keys name a sprite";
    if (!numeric && curve.property != AnimProperty::Sprite && curve.property != AnimProperty::Field)
      return "property \"" + prop + "\" needs numbers, found " + k[1].dump();
    // The first key fixes the width for the curve: 0 followed by [0, 0] is refused, as 1 and 2
    // numbers cannot blend.
    if (!curve.keys.empty() && width != curve.width) return "keys of \"" + prop + "\" differ in kind";
    // Only a step backwards is refused; two keys may share a time.
    if (!curve.keys.empty() && key.time < curve.keys.back().time) return "keys of \"" + prop + "\" are out of time order";
    curve.width = width;
    key.value = k[1];
    curve.keys.push_back(std::move(key));
  }
  // Width 0 leaves nothing to blend, so the curve steps even when the file says "linear" or gives
  // no interpolation.
  if (curve.width == 0) curve.step = true;
  if (curve.property == AnimProperty::Alpha && curve.width != 1) return "alpha keys are single numbers";
  if (curve.property == AnimProperty::Rotation && curve.width != 1) return "rotation keys are degrees";
  return {};
}

std::string ReadEvent(const nlohmann::json& e, AnimEvent& event) {
  if (!e.is_object()) return "an event must be an object";
  // A missing time means 0.
  if (!ReadTime(e.value("time", nlohmann::json(0.0)), event.time)) return "bad event time";
  event.function = e.value("function", std::string());
  if (event.function.empty()) return "an event names a function";
  if (auto a = e.find("arg"); a != e.end()) {
    if (a->is_string()) event.arg = a->get<std::string>();
    else if (a->is_boolean()) event.arg = a->get<bool>();
    else if (a->is_number_integer()) event.arg = a->get<int>();
    else if (float f = 0; JsonToFloat(*a, f)) event.arg = f;
    else if (!a->is_null()) return "an event argument is a text, number or flag";
  }
  return {};
}

std::shared_ptr<AnimationClip> ReadClip(const nlohmann::json& j, std::string& error);

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& text, std::string& error) {
  std::optional<nlohmann::json> doc = ParseJsonText(text, error);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  // A key of the wrong kind ("path": 3) is refused like any other fault.
  try {
    // The readers use value() with typed defaults, which throws when a key exists with another
    // type; catching it here turns that into an ordinary error text.
    return ReadClip(*doc, error);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("a value of the wrong kind: ") + e.what();
    return nullptr;
  }
}

namespace {

std::shared_ptr<AnimationClip> ReadClip(const nlohmann::json& j, std::string& error) {
  auto clip = std::make_shared<AnimationClip>();
  float lastTime = 0;
  if (auto c = j.find("curves"); c != j.end()) {
    if (!c->is_array() || c->size() > AnimationClip::kMaxCurves) {
      error = "\"curves\" must be a list of at most " + std::to_string(AnimationClip::kMaxCurves);
      return nullptr;
    }
    for (auto& item : *c) {
      AnimCurve curve;
      if (std::string why = ReadCurve(item, curve); !why.empty()) {
        error = why;
        return nullptr;
      }
      // Keys are in time order, so the last one is the curve's latest.
      lastTime = std::max(lastTime, curve.keys.back().time);
      clip->curves.push_back(std::move(curve));
    }
  }
  if (auto e = j.find("events"); e != j.end()) {
    if (!e->is_array() || e->size() > AnimationClip::kMaxEvents) {
      error = "\"events\" must be a list of at most " + std::to_string(AnimationClip::kMaxEvents);
      return nullptr;
    }
    for (auto& item : *e) {
      AnimEvent event;
      if (std::string why = ReadEvent(item, event); !why.empty()) {
        error = why;
        return nullptr;
      }
      lastTime = std::max(lastTime, event.time);
      clip->events.push_back(std::move(event));
    }
    // Unlike keys, events may be listed in any order. The stable sort keeps events with equal
    // times in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  // Without a "length", the clip ends at its last key or event. With a last key at 1.2, a length
  // of 2 is accepted and 1.0 is refused; a clip with neither curves nor events gets 0.
  clip->length = lastTime;
  if (auto l = j.find("length"); l != j.end()) {
    if (!ReadTime(*l, clip->length) || clip->length < lastTime) {
      error = "\"length\" must be a time no shorter than the last key or event";
      return nullptr;
    }
  }
  return clip;
}

}  // namespace

void RegisterAnimationClipKind() {
  Resources::RegisterKind(typeid(AnimationClip), "animation clip", [](const std::string& name, std::string& error) {
    // A typed null, because all returns of this lambda must have the same type; the final return
    // converts for the same reason.
    std::shared_ptr<Asset> none;
    std::string file = "resources/" + name + ".anim";
    auto text = Resources::ReadFile(file);
    if (!text) {
      error = "no animation clip \"" + name + "\" (" + file + ")";
      return none;
    }
    std::string why;
    auto clip = AnimationClip::Parse(*text, why);
    if (!clip) {
      error = file + ": " + why;
      return none;
    }
    return std::shared_ptr<Asset>(clip);
  });
}

}  // namespace engine
