// The workshop's sections, in the order the right arrow walks them, and the end.
#pragma once

#include "engine/core/enum_names.h"

namespace game {

enum class BuilderMode { Paint = 0, Wheel = 1, Paster = 2, Decorate = 3, End = 4 };
inline const engine::EnumNames kBuilderModeNames = {
    {"Paint", 0}, {"Wheel", 1}, {"Paster", 2}, {"Decorate", 3}, {"End", 4}};

}  // namespace game
