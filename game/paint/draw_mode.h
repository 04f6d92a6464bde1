// The painter's tools.
#pragma once

#include "engine/core/enum_names.h"

namespace game {

// Numbers the painter's tools and repeats those numbers beside their names, so both lists must
// change together.
enum class DrawMode { Stop = 0, Pencil = 1, Brush = 2, Spray = 3, Scatter = 4, Paster = 5 };
inline const engine::EnumNames kDrawModeNames = {
    {"Stop", 0}, {"Pencil", 1}, {"Brush", 2}, {"Spray", 3}, {"Scatter", 4}, {"Paster", 5}};

}  // namespace game
