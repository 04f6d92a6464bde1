/*
 * Turns the JSON text of a controller file into a checked AnimatorController and registers the
 * loader for that asset kind. Parse limits the raw text and builds the JSON tree, then
 * ReadController reads parameters, states and transitions in that order, because each transition
 * is checked against the names read before it. A fault at any step gives null and a message, so a
 * half-read controller never reaches the caller. Clips are loaded along the way, so one that fails
 * to load refuses the whole controller.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/content/resources.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Read in file order, so that the first state written is the default one.
using Json = nlohmann::ordered_json;

// The caller must have checked is_number_integer. Unsigned values are compared as uint64_t,
// because 18446744073709551615 read as int64_t would turn into -1 and pass the range test. On
// failure `out` is left as it was.
bool ToInt32(const Json& j, int32_t& out) {
  if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX
                             : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
    return false;
  out = j.get<int32_t>();
  return true;
}

// Returns an empty string on success, else the error text. A key of the wrong JSON kind throws
// instead, and Parse catches it.
std::string ReadCondition(const Json& j, const std::vector<AnimParameter>& params, AnimCondition& c) {
  if (!j.is_object()) return "a condition must be an object";
  c.param = j.value("param", std::string());
  auto p = std::find_if(params.begin(), params.end(), [&](const AnimParameter& a) { return a.name == c.param; });
  if (p == params.end()) return "condition on unknown parameter \"" + c.param + "\"";
  // A missing "op" means "==". Ordering operators are accepted only for whole numbers, since flags
  // have no order.
  std::string op = j.value("op", std::string("=="));
  if (op == "==") c.op = AnimCondition::Op::Equal;
  else if (op == "!=") c.op = AnimCondition::Op::NotEqual;
  else if (op == ">" && p->isInt) c.op = AnimCondition::Op::Greater;
  else if (op == "<" && p->isInt) c.op = AnimCondition::Op::Less;
  else return "operator \"" + op + "\" does not apply to \"" + c.param + "\"";
  auto v = j.find("value");
  if (v == j.end()) return "condition on \"" + c.param + "\" has no value";
  int32_t n = 0;
  // The kinds must match exactly: a whole-number parameter refuses true and also 1.0, which JSON
  // parsing keeps as a float.
  if (p->isInt && v->is_number_integer() && ToInt32(*v, n)) c.value = n;
  else if (!p->isInt && v->is_boolean()) c.value = v->get<bool>() ? 1 : 0;
  else return "condition on \"" + c.param + "\" compares with a value of another kind";
  return {};
}

// Declared ahead because Parse calls it before its definition.
std::shared_ptr<AnimatorController> ReadController(const Json& j, std::string& error);

}  // namespace

// The pointer goes into `states`, and Animator keeps it across frames, so the list must not change
// once a controller is in use.
const AnimState* AnimatorController::FindState(std::string_view stateName) const {
  for (const AnimState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, std::string& error) {
  const JsonTextLimits limits;
  // Checked on the raw text, so an oversized or deeply nested file is turned away before a tree is
  // built from it.
  if (text.size() > limits.maxBytes || JsonNestingDepth(text) > limits.maxDepth) {
    error = "over the size or nesting limit of a content file";
    return nullptr;
  }
  // The false turns parse exceptions off; malformed text comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  // A key of the wrong kind ("loop": "yes") is refused like any other fault.
  try {
    return ReadController(j, error);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("a value of the wrong kind: ") + e.what();
    return nullptr;
  }
}

namespace {

std::shared_ptr<AnimatorController> ReadController(const Json& j, std::string& error) {
  auto ctl = std::make_shared<AnimatorController>();
  // Optional: without parameters the list stays empty, and any condition is then refused as naming
  // an unknown one.
  if (auto p = j.find("parameters"); p != j.end()) {
    if (!p->is_object() || p->size() > AnimatorController::kMaxParameters) {
      error = "\"parameters\" maps names to false/true or whole numbers";
      return nullptr;
    }
    for (auto& [paramName, value] : p->items()) {
      AnimParameter param{paramName, false, 0};
      if (value.is_boolean()) param.value = value.get<bool>() ? 1 : 0;
      else if (int32_t n = 0; value.is_number_integer() && ToInt32(value, n)) param = {paramName, true, n};
      else {
        error = "parameter \"" + paramName + "\" is neither a flag nor a whole number";
        return nullptr;
      }
      ctl->parameters.push_back(param);
    }
  }
  auto s = j.find("states");
  // Refusing an empty object here is what lets the default state below use states.front().
  if (s == j.end() || !s->is_object() || s->empty() || s->size() > AnimatorController::kMaxStates) {
    error = "\"states\" must map state names to states";
    return nullptr;
  }
  for (auto& [stateName, value] : s->items()) {
    if (!value.is_object()) {
      error = "state \"" + stateName + "\" must be an object";
      return nullptr;
    }
    AnimState state;
    state.name = stateName;
    state.loop = value.value("loop", false);
    // `contains` has to come first: indexing a const JSON object with a missing key is undefined.
    // Without the key the speed stays 1.
    if (value.contains("speed") && !JsonToFloat(value["speed"], state.speed)) {
      error = "state \"" + stateName + "\": \"speed\" is not a number in range";
      return nullptr;
    }
    std::string clipName = value.value("clip", std::string());
    // A state without a clip is allowed; it has length 0 and counts as over at once.
    if (!clipName.empty()) {
      std::string why;
      state.clip = std::dynamic_pointer_cast<AnimationClip>(Resources::Load(typeid(AnimationClip), clipName, why));
      if (!state.clip) {
        error = "state \"" + stateName + "\": " + why;
        return nullptr;
      }
    }
    ctl->states.push_back(std::move(state));
  }
  ctl->defaultState = j.value("defaultState", ctl->states.front().name);
  if (!ctl->FindState(ctl->defaultState)) {
    error = "no default state \"" + ctl->defaultState + "\"";
    return nullptr;
  }
  if (auto t = j.find("transitions"); t != j.end()) {
    if (!t->is_array() || t->size() > AnimatorController::kMaxTransitions) {
      error = "\"transitions\" must be a list";
      return nullptr;
    }
    for (auto& item : *t) {
      if (!item.is_object()) {
        error = "a transition must be an object";
        return nullptr;
      }
      AnimTransition tr;
      tr.from = item.value("from", std::string());
      tr.to = item.value("to", std::string());
      // "*" stands for a source only; the target must be the name of a state.
      if ((tr.from != "*" && !ctl->FindState(tr.from)) || !ctl->FindState(tr.to)) {
        error = "transition \"" + tr.from + "\" → \"" + tr.to + "\" names a missing state";
        return nullptr;
      }
      if (auto e = item.find("exitTime"); e != item.end()) {
        // Negative numbers are refused because the default of -1 means that the transition has no
        // exit time.
        if (!JsonToFloat(*e, tr.exitTime) || tr.exitTime < 0) {
          error = "exitTime is a number of clip lengths";
          return nullptr;
        }
      }
      if (auto c = item.find("conditions"); c != item.end()) {
        if (!c->is_array()) {
          error = "\"conditions\" must be a list";
          return nullptr;
        }
        for (auto& cj : *c) {
          AnimCondition cond;
          if (std::string why = ReadCondition(cj, ctl->parameters, cond); !why.empty()) {
            error = why;
            return nullptr;
          }
          tr.conditions.push_back(cond);
        }
      }
      // With neither, FindTransition would find nothing to wait for and leave the source state on
      // the first check.
      if (tr.exitTime < 0 && tr.conditions.empty()) {
        error = "transition \"" + tr.from + "\" → \"" + tr.to + "\" needs conditions or an exit time";
        return nullptr;
      }
      ctl->transitions.push_back(std::move(tr));
    }
  }
  return ctl;
}

}  // namespace

void RegisterAnimatorControllerKind() {
  // The loader maps a resource name to its file, for example "dino" to
  // "resources/dino.controller", and puts the file name in front of parse errors.
  Resources::RegisterKind(typeid(AnimatorController), "animator controller",
                          [](const std::string& name, std::string& error) {
                            // Typed as the base class so that every return in the lambda has the
                            // same type, which return type deduction requires.
                            std::shared_ptr<Asset> none;
                            std::string file = "resources/" + name + ".controller";
                            auto text = Resources::ReadFile(file);
                            if (!text) {
                              error = "no animator controller \"" + name + "\" (" + file + ")";
                              return none;
                            }
                            std::string why;
                            auto ctl = AnimatorController::Parse(*text, why);
                            if (!ctl) {
                              error = file + ": " + why;
                              return none;
                            }
                            return std::shared_ptr<Asset>(ctl);
                          });
}

}  // namespace engine
