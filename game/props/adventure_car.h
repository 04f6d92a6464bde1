// How the props reach the adventure's car: through the adventure only, and only when a
// touch belongs to the car's own object (or, for the boosters, one of its wheels).
#pragma once

#include "engine/core/object.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class Car;
class Adventure;

// The adventure's car, or null.
Car* CarOf(const engine::WeakRef<Adventure>& scene);
// The car when `other` is the car's own object (not a wheel or a decoration), else null.
Car* CarByObject(const engine::WeakRef<Adventure>& scene, const engine::GameObject* other);
Car* CarByCollider(const engine::WeakRef<Adventure>& scene, engine::Collider2D* other);
// The car when `object` is one of its two wheels or a child of one.
Car* CarOfWheel(const engine::WeakRef<Adventure>& scene, engine::GameObject* object);
// The car when `object` is the car's own object or one of its wheels (or a child of one).
Car* CarByPart(const engine::WeakRef<Adventure>& scene, engine::GameObject* object);
// Whether the object's own renderer is seen by a camera; an object without one is not.
bool RendererVisible(const engine::GameObject* go);

}  // namespace game
