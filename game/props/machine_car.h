// What the machines share: taking the car aboard a moving part and handing it back, and the
// turn of a part.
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

// Braked, out of the child's hands and carried by `carrier`.
void TakeCar(Car* car, engine::GameObject* carrier);
// Back in the child's hands (still braked until a finger goes down) and on its own;
// a car that something else has carried off since keeps its new parent.
void ReleaseCar(Car* car, engine::GameObject* carrier);

// Turns `part` about the screen axis to `degrees` the short way round.
engine::Tween RotateTo(engine::GameObject* part, float degrees, float seconds,
                       engine::Ease ease = engine::kDefaultEase);
// Rotation about the screen axis read in [0, 360).
float AngleZ(const engine::GameObject& part);

// Collisions between the colliders on `a` and those on `b` off (children not included).
void IgnoreColliders(engine::GameObject* a, engine::GameObject* b);

}  // namespace machine
}  // namespace game
