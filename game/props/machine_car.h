// What the machines share: the turn of a part, and colliders that pass through each other.
#pragma once

#include "engine/core/field_range.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace game {

class Car;
namespace machine {

// Where a machine moves its parts, from the machine: no machine spans a thousand units.
constexpr engine::FieldRange kLocalPosition{-1000, 1000};

// Whether the car drives under the child's finger on its wheels, so that a prop may take it:
// no other prop holds it, it is not on a magnet track and not rolling in at the finish.
bool InChildsHands(const Car& car);
// Turns `part` about the screen axis to `degrees` the short way round.
engine::Tween RotateTo(engine::GameObject* part, float degrees, float seconds,
                       engine::Ease ease = engine::kDefaultEase);
// Rotation about the screen axis read in [0, 360).
float AngleZ(const engine::GameObject& part);

// Collisions between the colliders on `a` and those on `b` off (children not included).
void IgnoreColliders(engine::GameObject* a, engine::GameObject* b);

}  // namespace machine
}  // namespace game
