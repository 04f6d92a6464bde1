/*
 * Stretches the flame along x with the speed of the car's rigidbody, which OnEnable looks up once
 * and Update reads on each call.
 */
#include "game/drive/fire.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/managers.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace game {

void Fire::OnEnable() {
  m_Tra = &transform();
  auto* exp = dynamic_cast<MS_Exp*>(Mgr::Scene());
  Car* car = exp ? exp->car_.Get() : nullptr;
  m_Car = car ? car->m_Rigidbody.Get() : nullptr;
}

void Fire::Update() {
  engine::Rigidbody2D* car = m_Car.Get();
  if (!car) return;
  // Standing still gives 0.2 and a width of 0.4; speed 10 gives 0.5 and 1; from about 27 the width
  // stays at 2.
  const float k = std::clamp(std::fabs(car->velocity().Length() * 0.03f) + 0.2f, 0.0f, 1.0f);
  m_Tra->SetLocalScale({2 * k, 1, 1});
}

void RegisterFire(engine::Registry& r) {
  r.Register<Fire>("Fire").State("m_Car", [](const Fire& f) { return engine::ObjectOf(f.m_Car); });
}

}  // namespace game
