// How the scenery reaches the adventure's car: through the scene controller only.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
}

namespace game {

class Car;
class MS_Exp;

namespace scenery {

// The running adventure's controller, or null in any other scene.
MS_Exp* Adventure();
// The adventure's car, or null.
Car* CarOf(const engine::WeakRef<MS_Exp>& scene);
// The car when `other` is the car's own object (not a wheel or a decoration), else null.
Car* CarByObject(const engine::WeakRef<MS_Exp>& scene, const engine::GameObject* other);
Car* CarByCollider(const engine::WeakRef<MS_Exp>& scene, engine::Collider2D* other);
// Whether the object's own renderer is seen by a camera; an object without one is not.
bool RendererVisible(const engine::GameObject* go);

}  // namespace scenery
}  // namespace game
