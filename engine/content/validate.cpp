#include "engine/content/validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/resources.h"

namespace engine::Content {

namespace fs = std::filesystem;

namespace {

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
    if (auto doc = Parse(file, *text, errors)) LoadTemplate(file, *doc, errors);
  }
  for (const std::string& rel : JsonFilesUnder(root / "scenes")) {
    std::string file = "scenes/" + rel;
    auto text = Resources::ReadFile(file);
    if (!text) {
      errors.push_back({file, "", "cannot be read"});
      continue;
    }
    if (auto doc = Parse(file, *text, errors)) LoadSceneObjects(file, *doc, errors);
  }
  Resources::Reset();
  return errors;
}

}  // namespace engine::Content
