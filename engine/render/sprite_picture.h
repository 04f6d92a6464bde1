// Draws the sprites of an object tree into a picture on the CPU, as the screen shows them
// (sorting order, tint, flips; nearest texel), on transparency: a still picture of a thing
// made of sprites that needs no camera and no GPU.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/image/image.h"

namespace engine {

struct SpritePicture {
  Image image;                 // rows top first; transparent where no sprite is
  // For every pixel, 1 + the index of the sprite seen there (drawn order), 0 for none:
  // where it changes, one piece of the thing meets another.
  std::vector<uint16_t> parts;
};

// Every active sprite renderer under `root` (the root's own too), at `pixelsPerUnit` output
// pixels per world unit, with `margin` clear pixels around. Empty when nothing is drawn or the
// picture would have a side above maxSide.
SpritePicture DrawSpriteTree(const GameObject& root, float pixelsPerUnit, int margin = 8, int maxSide = 4096);

}  // namespace engine
