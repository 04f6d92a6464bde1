/*
 * Resolves the car from the scene's controller and matches contacts against it. Each lookup starts
 * from a weak reference and gives null when scene or car is gone, so callers test one result.
 */
#include "game/props/carrier_car.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/app.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace game {

MS_Exp* AdventureScene() { return dynamic_cast<MS_Exp*>(App::MgrScene()); }

Car* CarIn(const engine::WeakRef<MS_Exp>& scene) {
  MS_Exp* exp = scene.Get();
  return exp ? exp->_Car.Get() : nullptr;
}

Car* CarOwning(const engine::WeakRef<MS_Exp>& scene, engine::Collider2D* other) {
  // Tested before its object is read, since a contact may name a destroyed collider.
  if (!other || !other->IsAlive()) return nullptr;
  Car* car = CarIn(scene);
  return car && other->gameObject() == car->gameObject() ? car : nullptr;
}

Car* CarOfWheel(const engine::WeakRef<MS_Exp>& scene, engine::GameObject* object) {
  Car* car = CarIn(scene);
  if (!car) return nullptr;
  // A wheel's collider may sit on a child of the wheel.
  for (engine::GameObject* o = object; o && o != car->gameObject();
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (o == car->_LeftWheel.Get() || o == car->_RightWheel.Get()) return car;
  return nullptr;
}

}  // namespace game
