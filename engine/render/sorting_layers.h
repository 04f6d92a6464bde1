// Named sorting layers, drawn in list order ("Default" unless the game sets its own).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::SortingLayers {

void Set(std::vector<std::string> names);
const std::vector<std::string>& Names();
// Position in the drawing order; an unknown name sorts as the first layer (with a warning once).
int IndexOf(std::string_view name);

}  // namespace engine::SortingLayers
