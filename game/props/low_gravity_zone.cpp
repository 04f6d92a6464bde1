/*
 * Weakens gravity in a trigger zone by pushing the bodies inside against part of their weight in
 * each fixed step. Enter and exit events keep the set of bodies and a count of the car's
 * colliders. The count drives the state, which sets off the chime and the cheer but has no part in
 * the force.
 */
#include "game/props/low_gravity_zone.h"

#include "engine/core/registry.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void RegisterLowGravityZone(engine::Registry& r) {
  r.Register<LowGravityZone>("LowGravityZone")
      .Field("_Gravity", &LowGravityZone::gravity_, {0, 1})
      .EnumState("m_State", &LowGravityZone::m_State, {{"Waiting", 0}, {"Floating", 1}})
      .State("m_Inside", [](const LowGravityZone& z) { return z.m_Inside.Count(); });
}

void LowGravityZone::Start() {
  m_MgrScene = CurrentAdventure();
  engine::WeakRef<LowGravityZone> self = this;
  Collider2DEvent* relay = Collider2DEvent::Get(gameObject());
  relay->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (LowGravityZone* z = self.Get()) z->OnEnter(other);
  });
  relay->Event_TriggerExit2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (LowGravityZone* z = self.Get()) z->OnExit(other);
  });
}

void LowGravityZone::OnEnter(engine::Collider2D* other) {
  m_Inside.Enter(other);
  // With two car colliders the count goes 1, 2 on the way in and 1, 0 on the way out; only the
  // first entry and the last exit change the state.
  if (CarByCollider(m_MgrScene, other) && ++m_CarColliders == 1) SetState(State::Floating);
}

void LowGravityZone::OnExit(engine::Collider2D* other) {
  m_Inside.Exit(other);
  // The test for above 0 keeps an exit without a counted entry from making the count negative.
  if (CarByCollider(m_MgrScene, other) && m_CarColliders > 0 && --m_CarColliders == 0) SetState(State::Waiting);
}

void LowGravityZone::SetState(State state) {
  if (state == m_State) return;
  m_State = state;
  if (state != State::Floating) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("float_up", 0.7f);
  if (Car* car = CarOf(m_MgrScene)) car->Happy();
}

void LowGravityZone::FixedUpdate() {
  // Holding up part of each body's weight leaves the rest of gravity: a body that floats by
  // gravity scale of its own (a resting balloon, the car on a magnet track) is left alone.
  const engine::Vec2 g = engine::Physics2D::gravity();
  // With gravity_ 0.25, scale 1, mass 2 and gravity -9.81, the push is 14.7 up against a weight of
  // 19.6, which leaves a quarter.
  for (engine::Rigidbody2D* body : m_Inside.Dynamic())
    body->AddForce(g * (-(1 - gravity_) * body->gravityScale() * body->mass()));
}

}  // namespace game
