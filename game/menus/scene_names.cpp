/*
 * Checks that scene names used by the code and by the content lead to scene files. The fixed flow
 * list is tested first; then the JSON files under scenes and resources are parsed one at a time.
 * NamedIn walks each document and collects names from component fields and from template overrides
 * as Named records, and each record without a matching file becomes an error. Errors are only
 * appended, so the caller's earlier entries stay.
 */
#include "game/menus/scene_names.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/content/file_walk.h"
#include "engine/content/resources.h"

namespace game {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The component fields that name a scene to change to.
constexpr std::pair<const char*, const char*> kSceneFields[] = {{"ExpButton", "_ExpName"}, {"Home", "_NextLevel"}, {"Destnation", "_NextLevel"}};

// One mention of a scene, kept with its place so that the error can point to it.
struct Named {
  std::string path;   // the object that names it
  std::string field;  // "ExpButton._ExpName"
  std::string scene;
};

// Presence and type are tested before each read, because a const json must not be indexed by a
// missing key and get throws on a wrong type. A malformed component is passed over.
void FromComponent(const json& component, const std::string& path, std::vector<Named>& out) {
  if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return;
  for (auto [type, field] : kSceneFields)
    if (component["type"] == type && component.contains(field) && component[field].is_string())
      out.push_back({path, std::string(type) + "." + field, component[field].get<std::string>()});
}

// Overrides of a template copy: { "object path": { "Type.field": value } }.
void FromOverrides(const json& set, const std::string& path, std::vector<Named>& out) {
  if (!set.is_object()) return;
  for (auto& [target, fields] : set.items()) {
    if (!fields.is_object()) continue;
    for (auto [type, field] : kSceneFields) {
      // Overrides use the joined key, such as "Home._NextLevel". For a copy at "Root/Menu", the
      // target "Panel/Go" is reported as "Root/Menu/Panel/Go", and an empty target as the copy
      // itself.
      const std::string key = std::string(type) + "." + field;
      if (fields.contains(key) && fields[key].is_string())
        out.push_back({target.empty() ? path : path + "/" + target, key, fields[key].get<std::string>()});
    }
  }
}

// Every scene name in a scene's objects or a template's tree, walked without recursion.
std::vector<Named> NamedIn(const json& doc) {
  std::vector<Named> found;
  // Nodes still to visit, used as a stack. The pointers lead into `doc`, which has to stay alive
  // and unchanged during the walk.
  std::vector<std::pair<const json*, std::string>> open;
  auto push = [&](const json& list, const std::string& parent) {
    if (!list.is_array()) return;
    for (const json& node : list) {
      std::string name = node.is_object() && node.contains("name") && node["name"].is_string()
                             ? node["name"].get<std::string>()
                             : "GameObject";
      // A node "Door" under "Hall" gets the path "Hall/Door"; one without a usable name appears as
      // "GameObject".
      open.push_back({&node, parent.empty() ? name : parent + "/" + name});
    }
  };
  // A document with "objects" has a list of roots; any other document is itself the single root.
  if (doc.is_object() && doc.contains("objects")) push(doc["objects"], "");
  else open.push_back({&doc, doc.is_object() && doc.contains("name") && doc["name"].is_string()
                                 ? doc["name"].get<std::string>()
                                 : "GameObject"});
  while (!open.empty()) {
    // The entry is copied before the pop, since the push below may reallocate the vector and a
    // reference would dangle.
    auto [node, path] = open.back();
    open.pop_back();
    if (!node->is_object()) continue;
    if (node->contains("components") && (*node)["components"].is_array())
      for (const json& c : (*node)["components"]) FromComponent(c, path, found);
    if (node->contains("set")) FromOverrides((*node)["set"], path, found);
    if (node->contains("children")) push((*node)["children"], path);
  }
  return found;
}

// An entry that cannot be examined is reported by the content check, which walks the same folders.
std::vector<std::string> JsonFiles(const fs::path& root, const char* folder) {
  std::vector<std::string> files = engine::Content::WalkFiles(root / folder, ".json").files;
  // The folder is put back in front, so "a.json" becomes "scenes/a.json", relative to the content
  // root.
  for (std::string& file : files) file = std::string(folder) + "/" + file;
  return files;
}

}  // namespace

void CheckNamedScenes(const std::string& contentRoot, std::vector<engine::ContentError>& errors) {
  const fs::path root(contentRoot);
  auto exists = [&](const std::string& scene) {
    std::error_code ec;
    // The name is tested before a path is built from it, and an unsafe name counts as missing. The
    // error code keeps a failed file query from throwing; it too counts as missing.
    return engine::Resources::IsSafeName(scene) && fs::is_regular_file(root / engine::Content::SceneFile(scene), ec);
  };
  for (const char* scene : kFlowScenes)
    if (!exists(scene))
      errors.push_back({engine::Content::SceneFile(scene), "", "missing: the game changes to this scene by name"});
  for (const char* folder : {"scenes", "resources"})
    for (const std::string& file : JsonFiles(root, folder)) {
      std::vector<engine::ContentError> unread;  // a file that does not parse is reported by the reader
      std::error_code ec;
      // The size is tested before reading, so an oversized file is never taken into memory. A file
      // whose size cannot be read is skipped as well.
      if (fs::file_size(root / file, ec) > engine::Content::kMaxFileBytes || ec) continue;
      std::ifstream in(root / file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      auto doc = engine::Content::Parse(file, text.str(), unread);
      if (!doc) continue;
      // A missing scene named in two places gives two errors, each with its own path.
      for (const Named& n : NamedIn(*doc))
        if (!exists(n.scene))
          errors.push_back({file, n.path, n.field + " names the scene \"" + n.scene + "\", which the content lacks"});
    }
}

}  // namespace game
