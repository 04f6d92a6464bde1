#include "game/drive/fire.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "game/core/managers.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"

namespace game {

void Fire::OnEnable() {
  m_Tra = &transform();
  Adventure* adventure = CurrentAdventure();
  Car* car = adventure ? adventure->GetCar() : nullptr;
  m_Car = car;
}

void Fire::Update() {
  const Car* car = m_Car.Get();
  if (!car) return;
  const float k = std::clamp(std::fabs(car->Velocity().Length() * 0.03f) + 0.2f, 0.0f, 1.0f);
  m_Tra->SetLocalScale({2 * k, 1, 1});
}

void RegisterFire(engine::Registry& r) {
  r.Register<Fire>("Fire").State("m_Car", [](const Fire& f) { return engine::ObjectOf(f.m_Car); });
}

}  // namespace game
