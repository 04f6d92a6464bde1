#include "game/props/machine_car.h"

#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/drive/car.h"

namespace game::machine {

void TakeCar(Car* car, engine::GameObject* carrier) {
  if (!car) return;
  car->SetDriveState(Car::DriveState::Brake);
  car->SetControlState(Car::ControlState::LostControl);
  if (carrier) car->transform().SetParent(&carrier->transform(), true);
}

void ReleaseCar(Car* car, engine::GameObject* carrier) {
  if (!car) return;
  car->SetControlState(Car::ControlState::PlayerControl);
  engine::Transform* parent = car->transform().parent();
  if (parent && (!carrier || parent == &carrier->transform())) car->transform().SetParent(nullptr, true);
}

engine::Tween RotateTo(engine::GameObject* part, float degrees, float seconds, engine::Ease ease) {
  if (!part) return {};
  return engine::Tweens::RotateZ(part, degrees, seconds).SetEase(ease);
}

float AngleZ(const engine::GameObject& part) {
  float a = std::fmod(part.transform().eulerAngles().z, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

void IgnoreColliders(engine::GameObject* a, engine::GameObject* b) {
  if (!a || !b) return;
  for (engine::Collider2D* ca : a->GetComponents<engine::Collider2D>())
    for (engine::Collider2D* cb : b->GetComponents<engine::Collider2D>())
      engine::Physics2D::IgnoreCollision(ca, cb, true);
}

}  // namespace game::machine
