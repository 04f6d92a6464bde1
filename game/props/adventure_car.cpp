/*
 * Finds the adventure's car for the props and decides whether a touched object belongs to it.
 * CarOf goes from the scene reference to the car, and the other lookups build on it, so null can
 * mean no scene, no car or an unrelated object.
 */
#include "game/props/adventure_car.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/renderer.h"
#include "game/core/managers.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace game {

// The cast gives null while the current scene is of another kind.
MS_Exp* Adventure() { return dynamic_cast<MS_Exp*>(Mgr::Scene()); }

Car* CarOf(const engine::WeakRef<MS_Exp>& scene) {
  MS_Exp* exp = scene.Get();
  return exp ? exp->car_.Get() : nullptr;
}

Car* CarByObject(const engine::WeakRef<MS_Exp>& scene, const engine::GameObject* other) {
  Car* car = CarOf(scene);
  return car && other && car->gameObject() == other ? car : nullptr;
}

Car* CarByCollider(const engine::WeakRef<MS_Exp>& scene, engine::Collider2D* other) {
  // A collider may already be destroyed when its event is handled, so it is checked before its
  // object is read.
  if (!other || !other->IsAlive()) return nullptr;
  return CarByObject(scene, other->gameObject());
}

// Climbs from the object through its parents until one is a wheel. The climb ends at the car's own
// object or at the root, so touching the body gives null.
Car* CarOfWheel(const engine::WeakRef<MS_Exp>& scene, engine::GameObject* object) {
  Car* car = CarOf(scene);
  if (!car) return nullptr;
  // A wheel's collider may sit on a child of the wheel.
  for (engine::GameObject* o = object; o && o != car->gameObject();
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (o == car->leftWheel_.Get() || o == car->rightWheel_.Get()) return car;
  return nullptr;
}

bool RendererVisible(const engine::GameObject* go) {
  if (!go) return false;
  const auto* renderer = go->GetComponent<engine::Renderer>();
  return renderer && renderer->isVisible();
}

}  // namespace game
