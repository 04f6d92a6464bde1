// Reads scenes and object templates from their JSON files.
//
// An object:
//   { "name": "Car", "active": true, "tag": "Car", "layer": "Default",
//     "position": [x, y, z], "rotation": degrees about z or [x, y, z], "scale": [x, y, z],
//     "components": [ { "type": "Wheel", "_Speed": 3, "_Slot": "Body/Slot L" } ],
//     "children": [ ... ] }
// A copy of a template, with overrides of its root and its fields:
//   { "template": "Prefabs/Wheel0", "name": "Wheel L", "position": [...],
//     "set": { "Body/Light": { "SpriteRenderer.sortingOrder": 3 } } }
//   ("set" maps an object path inside the copy, "" for its root, to Type.field values.)
// A template file holds one object; a scene file holds { "scene": name, "objects": [...] }.
// References to objects and components are paths within the same file: in a template
// from its root ("." is the root), in a scene from a root object's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"

namespace engine {

struct ContentError {
  std::string file;
  std::string objectPath;
  std::string message;
  std::string Text() const;
};

// A template: an object tree that lives outside every scene and is copied into one.
class Prefab final : public Asset {
 public:
  std::unique_ptr<GameObject> root;
};

namespace Content {

// Limits on what a scene or template file may be. An object tree deeper than this is
// refused, so nothing that walks a tree recursively (building it, copying a template,
// destroying it) can be driven by a file towards a phone's 1 MiB main-thread stack; the
// deepest content today has 6 levels.
inline constexpr int kMaxObjectDepth = 64;
// Each object level is two levels of JSON (the object and its "children" list), plus room
// for field values.
inline constexpr int kMaxJsonDepth = 2 * kMaxObjectDepth + 8;
inline constexpr size_t kMaxFileBytes = 8u << 20;

// Parses JSON text; on a syntax error reports the line and column and returns null, as it
// does for a file over the size or depth limit.
std::optional<nlohmann::json> Parse(const std::string& file, const std::string& text,
                                    std::vector<ContentError>& errors);
// A template file's tree (off-scene); null when the file is unusable.
std::unique_ptr<GameObject> LoadTemplate(const std::string& file, const nlohmann::json& doc,
                                         std::vector<ContentError>& errors);
// A scene file's root objects (off-scene, adopted by the scene manager).
std::vector<std::unique_ptr<GameObject>> LoadSceneObjects(const std::string& file, const nlohmann::json& doc,
                                                          std::vector<ContentError>& errors);

// Registers the template kind with Resources: "App" reads resources/App.json.
void RegisterTemplateKind();
// resources/<name>.json, scenes/<name>.json
std::string TemplateFile(const std::string& name);
std::string SceneFile(const std::string& name);

}  // namespace Content
}  // namespace engine
