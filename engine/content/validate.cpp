/*
 * Builds every template and scene under a content root and gathers the faults met on the way.
 * Validate lists the files, reads each through Resources and has the content loader build its
 * trees; CheckTree then runs the checks registered for their components. All steps append to one
 * error list, so a bad file does not stop the rest.
 */
#include "engine/content/validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/resources.h"
#include "engine/core/registry.h"

namespace engine::Content {

namespace fs = std::filesystem;

namespace {

// Gives an empty list for a missing folder. Directory iteration has no fixed order, so sorting
// keeps reports stable. The paths use '/' on every platform, which ReadFile needs because
// IsSafeName refuses backslashes.
std::vector<std::string> JsonFilesUnder(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (auto& entry : fs::recursive_directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(fs::relative(entry.path(), folder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// Runs the registered checks of every component in the tree.
void CheckTree(const std::string& file, const GameObject& o, std::vector<ContentError>& errors) {
  for (auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    // Climbs from the component's own type through its bases, so inherited checks run too. An
    // unregistered type gives null and runs none.
    for (const TypeInfo* t = Registry::Instance().Find(typeid(*c)); t; t = t->base)
      for (auto& check : t->checks)
        if (std::string fault = check(*c); !fault.empty()) errors.push_back({file, o.Path(), t->name + ": " + fault});
  }
  for (auto& child : o.children())
    if (child->IsAlive()) CheckTree(file, *child, errors);
}

}  // namespace

std::vector<ContentError> Validate(const std::string& contentRoot) {
  std::vector<ContentError> errors;
  Resources::SetRoot(contentRoot);
  fs::path root(contentRoot);
  if (!fs::is_directory(root)) {
    errors.push_back({contentRoot, "", "no content folder here"});
    return errors;
  }
  for (const std::string& rel : JsonFilesUnder(root / "resources")) {
    std::string file = "resources/" + rel;
    auto text = Resources::ReadFile(file);
    if (!text) {
      errors.push_back({file, "", "cannot be read"});
      continue;
    }
    if (auto doc = Parse(file, *text, errors))
      if (auto tree = LoadTemplate(file, *doc, errors)) CheckTree(file, *tree, errors);
  }
  for (const std::string& rel : JsonFilesUnder(root / "scenes")) {
    std::string file = "scenes/" + rel;
    auto text = Resources::ReadFile(file);
    if (!text) {
      errors.push_back({file, "", "cannot be read"});
      continue;
    }
    if (auto doc = Parse(file, *text, errors))
      for (auto& tree : LoadSceneObjects(file, *doc, errors)) CheckTree(file, *tree, errors);
  }
  // Drops what validation cached, and the sources too; the root stays at contentRoot.
  Resources::Reset();
  return errors;
}

}  // namespace engine::Content
