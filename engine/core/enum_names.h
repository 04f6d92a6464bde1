// The names that content, dumps and scripts use for an enumeration's values: each enum
// keeps its table beside itself, and its registration reads that table.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

using EnumNames = std::vector<std::pair<std::string, int>>;

}  // namespace engine
