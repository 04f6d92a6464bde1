// Checks every scene and template under a content root: each file parses, each
// component type and field exists, each reference resolves.
#pragma once

#include <string>
#include <vector>

#include "engine/content/loader.h"

namespace engine::Content {

// Every fault found, in file order; empty when the content is sound.
std::vector<ContentError> Validate(const std::string& contentRoot);

}  // namespace engine::Content
