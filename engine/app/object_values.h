// What scripts read from scene objects: named values of an object (for `expect`
// and selector filters), comparisons of them with script text, and the JSON dump
// of every loaded scene.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine {

// `active` (active in the hierarchy), `activeSelf`, `name`, `tag`, `layer`,
// `position.x|y|z` (world), `rotation` (degrees about the screen axis, -180..180],
// `scale.x|y|z` (local), or `Type.field` of a registered component type (its first
// component of that type or a subtype), optionally followed by `.x` `.y` `.z` `.w`
// or `.r` `.g` `.b` `.a` for an element of a vector or colour field.
bool ReadObjectValue(GameObject& object, const std::string& field, nlohmann::json& out, std::string& error);

// Compares a value with script text: numbers numerically (1e-4 relative tolerance for
// == and !=), texts and enumeration names as text, true/false, "none" for an absent
// reference. OP is one of == != < > <= >=.
bool CompareValue(const nlohmann::json& actual, const std::string& op, const std::string& expected, bool& result,
                  std::string& error);

// A value as scripts show it in messages.
std::string ShowValue(const nlohmann::json& value);

nlohmann::json DumpObject(GameObject& object);
// { "activeScene": name, "scenes": [ { "name", "loaded", "objects": [ ... ] } ] }, objects
// depth-first in scene order with their path.
nlohmann::json DumpScenes(Engine& engine);

}  // namespace engine
