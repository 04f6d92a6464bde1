// The content bake of water bodies: every object of a scene or template file that carries
// a Water gets the geometry that Water::CreateWater() builds from its settings (node arrays,
// the mesh written inline, colliders and trigger columns), so the game starts from stored
// arrays. A copy of a template that holds water is written out as a plain object first, so
// that its own settings, not the template's, shape the geometry.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct WaterBake {
  nlohmann::json doc;               // the file with its water bodies built
  int bodies = 0;                   // water bodies built
  std::vector<std::string> faults;  // bodies that could not be built, by object path
};

// The source of a template by name ("Prefabs/Props/Water"), or none.
using TemplateSource = std::function<std::optional<nlohmann::json>(const std::string& name)>;

// Needs a current engine and the game's registered components.
WaterBake BakeWater(const nlohmann::json& doc, const TemplateSource& templates);

}  // namespace game
