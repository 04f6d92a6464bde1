/*
 * Collects the faults of a content folder by actually loading it. Validate points Resources at the
 * folder, lists the JSON files under resources and then under scenes, and takes each through
 * reading, parsing and tree building. The trees that come out are walked by CheckTree. These steps
 * append to one error list, so a bad file is reported and the run goes on with the next.
 */
#include "engine/content/validate.h"

#include <filesystem>

#include "engine/content/file_walk.h"
#include "engine/content/resources.h"
#include "engine/core/registry.h"

namespace engine::Content {

namespace fs = std::filesystem;

namespace {

// The JSON files under `folder` (as "folder/relative"); entries that cannot be examined are faults.
std::vector<std::string> JsonFilesUnder(const fs::path& root, const std::string& folder, std::vector<ContentError>& errors) {
  FileWalk walk = WalkFiles(root / folder, ".json");
  for (const auto& entry : walk.unreadable)
    errors.push_back({folder + "/" + entry.path, "", "cannot be examined: " + entry.reason});
  for (std::string& file : walk.files) file = folder + "/" + file;
  return walk.files;
}

// Runs the registered checks of every component in the tree.
void CheckTree(const std::string& file, const GameObject& o, std::vector<ContentError>& errors) {
  for (auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    // Climbs from the component's own type through its bases, so a check registered for a base
    // type also runs on derived components. When Find returns null, no check runs.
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
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    errors.push_back({contentRoot, "", "no content folder here"});
    return errors;
  }
  for (const std::string& file : JsonFilesUnder(root, "resources", errors)) {
    auto text = Resources::ReadFile(file);
    if (!text) {
      errors.push_back({file, "", "cannot be read"});
      continue;
    }
    if (auto doc = Parse(file, *text, errors))
      if (auto tree = LoadTemplate(file, *doc, errors)) CheckTree(file, *tree, errors);
  }
  for (const std::string& file : JsonFilesUnder(root, "scenes", errors)) {
    auto text = Resources::ReadFile(file);
    if (!text) {
      errors.push_back({file, "", "cannot be read"});
      continue;
    }
    if (auto doc = Parse(file, *text, errors))
      for (auto& tree : LoadSceneObjects(file, *doc, errors)) CheckTree(file, *tree, errors);
  }
  // The trees built above are already gone here, so clearing the cache and sources leaves nothing
  // of this run behind for the next.
  Resources::Reset();
  return errors;
}

}  // namespace engine::Content
