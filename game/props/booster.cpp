/*
 * Turns lasting contact with a strip into force on the car. Start hooks the stay events of both
 * strips to handlers; OnStay pushes only for a wheel whose car rolls the strip's way, while
 * OnRunUpStay presses the car down on any contact.
 */
#include "game/props/booster.h"

#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

// A car at a standstill gets no push from either direction, as 0 is neither above nor below 0; at
// -3 only Left acts.
bool Booster::Acts(AccDirection direction, float vx) {
  return direction == AccDirection::Right ? vx > 0 : vx < 0;
}

void Booster::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<Booster> self = this;
  Collider2DEvent::Get(gameObject())->Event_ColliderStay2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
    if (Booster* b = self.Get()) b->OnStay(c);
  });
  if (preAcc_)
    Collider2DEvent::Get(preAcc_.Get())->Event_ColliderStay2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
      if (Booster* b = self.Get()) b->OnRunUpStay(c);
    });
}

void Booster::OnStay(const engine::Collision2D& contact) {
  Car* car = CarOfWheel(m_MgrScene, contact.gameObject);
  if (!car || !car->m_Rigidbody) return;
  if (Acts(direction_, car->m_Rigidbody->velocity().x)) car->AccForce(force_);
}

void Booster::OnRunUpStay(const engine::Collision2D&) {
  // Whatever touches the run-up, the car is the one pressed down: only the car rolls here.
  Car* car = CarOf(m_MgrScene);
  // The force is in the car's own frame, so on a slope it presses along the car's down axis, not
  // the world's.
  if (car && car->m_Rigidbody) car->m_Rigidbody->AddRelativeForce({0, -80000});
}

void RegisterBooster(engine::Registry& r) {
  r.Register<Booster>("Booster")
      .Enum("_Direction", &Booster::direction_, Booster::kAccDirectionNames)
      .Field("_Force", &Booster::force_, {0, 3})
      .Field("_PreAcc", &Booster::preAcc_)
      .State("m_MgrScene", [](const Booster& p) { return engine::ObjectOf(p.m_MgrScene); });
}

}  // namespace game
