/*
 * Finds the car by way of the current scene controller and answers null or false at the first
 * missing link, so callers can chain these without checks in between.
 */
#include "game/props/scenery_car.h"

#include "engine/physics/collider2d.h"
#include "engine/render/renderer.h"
#include "game/core/app.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace game::scenery {

// The cast gives null for a scene of another kind and for no scene at all.
MS_Exp* Adventure() { return dynamic_cast<MS_Exp*>(App::MgrScene()); }

Car* CarOf(const engine::WeakRef<MS_Exp>& scene) {
  MS_Exp* exp = scene.Get();
  return exp ? exp->_Car.Get() : nullptr;
}

Car* CarByObject(const engine::WeakRef<MS_Exp>& scene, const engine::GameObject* other) {
  Car* car = CarOf(scene);
  return car && other && car->gameObject() == other ? car : nullptr;
}

Car* CarByCollider(const engine::WeakRef<MS_Exp>& scene, engine::Collider2D* other) {
  if (!other || !other->IsAlive()) return nullptr;
  return CarByObject(scene, other->gameObject());
}

bool RendererVisible(const engine::GameObject* go) {
  if (!go) return false;
  const auto* renderer = go->GetComponent<engine::Renderer>();
  return renderer && renderer->isVisible();
}

}  // namespace game::scenery
