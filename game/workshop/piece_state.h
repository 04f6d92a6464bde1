// The states that wheels and decorations share: where a piece is between the conveyor
// and the car, and whether it shows or fades out.
#pragma once

#include "engine/core/enum_names.h"

namespace game {

enum class PieceState { Carry = 0, PreDrag = 1, Drag = 2, Drop = 3, PreBinding = 4, Binding = 5, Destroy = 6 };
inline const engine::EnumNames kPieceStateNames = {
    {"Carry", 0}, {"PreDrag", 1}, {"Drag", 2}, {"Drop", 3}, {"PreBinding", 4}, {"Binding", 5}, {"Destroy", 6}};
enum class PieceAppearState { Appear = 0, Disappear = 1 };
inline const engine::EnumNames kPieceAppearStateNames = {{"Appear", 0}, {"Disappear", 1}};

}  // namespace game
