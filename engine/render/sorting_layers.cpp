/*
 * Keeps one process-wide list of layer names and turns a name into its index, which is the drawing
 * order.
 */
#include "engine/render/sorting_layers.h"

#include <set>

#include "engine/core/log.h"

namespace engine::SortingLayers {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> names = {"Default"};
  return names;
}
std::set<std::string, std::less<>>& Warned() {
  static std::set<std::string, std::less<>> warned;
  return warned;
}
}  // namespace

void Set(std::vector<std::string> names) {
  // The list never becomes empty, so index 0, the fallback of IndexOf, always names a layer.
  if (names.empty()) names = {"Default"};
  List() = std::move(names);
  Warned().clear();
}

const std::vector<std::string>& Names() { return List(); }

int IndexOf(std::string_view name) {
  const auto& names = List();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // insert reports true only for a new name, which limits the warning to one per name until Set
  // clears the record.
  if (Warned().insert(std::string(name)).second)
    Log::Warning("Unknown sorting layer \"" + std::string(name) + "\"; drawn with the first layer.");
  return 0;
}

}  // namespace engine::SortingLayers
