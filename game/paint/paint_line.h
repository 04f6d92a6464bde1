// Joins two finger samples with stamps: walks the pixels from one to the other and
// stamps every (brushSize / 2 + 1)-th of them, every third for the default size 5.
// So the start pixel is not stamped (the sample's own stamp covers it) unless the
// size is below 2, and the end pixel only when the count falls on it.
#pragma once

#include <functional>

#include "engine/core/math.h"

namespace game {

void PaintLine(engine::Vec2 from, engine::Vec2 to, int brushSize, const std::function<void(int x, int y)>& stamp);

}  // namespace game
