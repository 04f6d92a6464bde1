// Animation clips name the sprites of their flip-books as texts, which nothing resolves
// until the frame shows; this finds the names that show nothing, before a player does.
#pragma once

#include <string>
#include <vector>

#include "engine/content/loader.h"

namespace engine {

// Adds a fault for every clip under resources/ that cannot load and for every sprite key
// that names no sprite. The content root must be set.
void ValidateClipSprites(std::vector<ContentError>& errors);

}  // namespace engine
