/*
 * Keeps a reference to the car's rigid body between its entry into the trigger and its exit, and
 * pushes that body upwards at each physics step in between. Start connects the trigger events to
 * OnEnter and OnExit, which set and clear the reference and start and stop the sound; FixedUpdate
 * only reads it.
 */
#include "game/props/updraft.h"

#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

namespace {

constexpr float kLift = 15;  // upward force per unit of mass: half again the pull of gravity

}  // namespace

void Updraft::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<Updraft> self = this;
  Collider2DEvent* relay = Collider2DEvent::Get(gameObject());
  relay->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (Updraft* u = self.Get()) u->OnEnter(other);
  });
  relay->Event_TriggerExit2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (Updraft* u = self.Get()) u->OnExit(other);
  });
}

void Updraft::OnEnter(engine::Collider2D* other) {
  Car* car = CarByCollider(m_MgrScene, other);
  if (!car) return;
  m_FloatingBody = car->gameObject()->GetComponent<engine::Rigidbody2D>();
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("alalolo", true);
}

void Updraft::OnExit(engine::Collider2D* other) {
  if (!CarByCollider(m_MgrScene, other)) return;
  m_FloatingBody = nullptr;
  if (MgrAudio* audio = Mgr::Audio()) audio->Stop("alalolo");
}

void Updraft::FixedUpdate() {
  // Scaled by mass, so light and heavy cars gain the same upward acceleration of 15: a mass of 2
  // gets a force of 30. The weak reference yields nothing once the body is destroyed.
  if (engine::Rigidbody2D* body = m_FloatingBody.Get()) body->AddForce({0, kLift * body->mass()});
}

void RegisterUpdraft(engine::Registry& r) {
  r.Register<Updraft>("Updraft")
      .State("m_FloatingBody", [](const Updraft& u) { return engine::ObjectOf(u.m_FloatingBody); })
      .State("m_MgrScene", [](const Updraft& u) { return engine::ObjectOf(u.m_MgrScene); });
}

}  // namespace game
