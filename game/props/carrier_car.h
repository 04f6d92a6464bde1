// How the carriers and force objects find the car: through the adventure's controller,
// and only when a contact belongs to the car's own object.
#pragma once

#include "engine/core/object.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class Car;
class MS_Exp;

// The adventure's controller, when the current scene is an adventure.
MS_Exp* AdventureScene();
// The car of `scene`, or null.
Car* CarIn(const engine::WeakRef<MS_Exp>& scene);
// That car when `other` is a collider of its own object (not a wheel or a decoration).
Car* CarOwning(const engine::WeakRef<MS_Exp>& scene, engine::Collider2D* other);
// That car when `object` is one of its two wheels.
Car* CarOfWheel(const engine::WeakRef<MS_Exp>& scene, engine::GameObject* object);

}  // namespace game
