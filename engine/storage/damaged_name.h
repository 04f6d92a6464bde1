// Names under which damaged saved data is kept aside instead of being lost.
#pragma once

#include <string>

namespace engine {

// ".damaged-" followed by the local date and time, yyyyMMdd-HHmmss.
std::string DamagedSuffix();

}  // namespace engine
