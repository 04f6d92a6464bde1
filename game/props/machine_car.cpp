/*
 * Small helpers that test the car's state, turn parts, read angles and switch collisions off. They
 * keep no state between calls. RotateTo and IgnoreColliders accept a null object and then do
 * nothing, so callers need not test optional parts first.
 */
#include "game/props/machine_car.h"

#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/drive/car.h"

namespace game::machine {

bool InChildsHands(const Car& car) {
  const Car::DriveState state = car.GetDriveState();
  return car.GetControlState() == Car::ControlState::PlayerControl && car.GetDriveMode() == Car::DriveMode::Default &&
         state != Car::DriveState::PreArrived && state != Car::DriveState::Arrived;
}

engine::Tween RotateTo(engine::GameObject* part, float degrees, float seconds, engine::Ease ease) {
  if (!part) return {};
  return engine::Tweens::RotateZ(part, degrees, seconds).SetEase(ease);
}

float AngleZ(const engine::GameObject& part) {
  float a = std::fmod(part.transform().eulerAngles().z, 360.0f);
  // fmod keeps the sign of its input: -450 becomes -90 and then 270, while 725 becomes 5.
  return a < 0 ? a + 360.0f : a;
}

void IgnoreColliders(engine::GameObject* a, engine::GameObject* b) {
  if (!a || !b) return;
  for (engine::Collider2D* ca : a->GetComponents<engine::Collider2D>())
    for (engine::Collider2D* cb : b->GetComponents<engine::Collider2D>())
      engine::Physics2D::IgnoreCollision(ca, cb, true);
}

}  // namespace game::machine
