// What the machines share: finding the adventure's car among the colliders that touch
// them, taking it aboard a moving part and handing it back, and the turn of a part.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace engine {
class Collider2D;
}

namespace game {

class Car;
class MS_Exp;

namespace machine {

// The adventure's controller, or null outside an adventure.
MS_Exp* Adventure();
// The scene's car when `other` is the car's own object (not a wheel or a decoration).
Car* CarOf(const engine::WeakRef<MS_Exp>& scene, engine::GameObject* other);
Car* CarOf(const engine::WeakRef<MS_Exp>& scene, engine::Collider2D* other);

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
