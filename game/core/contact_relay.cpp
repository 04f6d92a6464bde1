/*
 * Passes the engine's collision and trigger callbacks on one object to subscribers. Get supplies
 * the relay to subscribe to, and each callback raises its matching event with the relay's own
 * object first, so one handler can serve several objects.
 */
#include "game/core/contact_relay.h"

#include "engine/core/registry.h"

namespace game {

// Repeated calls give the same relay, so subscribers share its events; a null object gives null.
Collider2DEvent* Collider2DEvent::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* relay = go->GetComponent<Collider2DEvent>()) return relay;
  return go->AddComponent<Collider2DEvent>();
}

// With no subscribers an event raises nothing; Raise skips empty lists anyway.
void Collider2DEvent::OnCollisionEnter2D(const engine::Collision2D& other) {
  Event_ColliderEnter2D.Raise(gameObject(), other);
}
void Collider2DEvent::OnCollisionStay2D(const engine::Collision2D& other) {
  Event_ColliderStay2D.Raise(gameObject(), other);
}
void Collider2DEvent::OnCollisionExit2D(const engine::Collision2D& other) {
  Event_ColliderExit2D.Raise(gameObject(), other);
}
// Trigger events carry the other collider itself, where collision events carry a contact report by
// reference.
void Collider2DEvent::OnTriggerEnter2D(engine::Collider2D* other) { Event_TriggerEnter2D.Raise(gameObject(), other); }
void Collider2DEvent::OnTriggerStay2D(engine::Collider2D* other) { Event_TriggerStay2D.Raise(gameObject(), other); }
void Collider2DEvent::OnTriggerExit2D(engine::Collider2D* other) { Event_TriggerExit2D.Raise(gameObject(), other); }

void RegisterCollider2DEvent(engine::Registry& r) {
  r.Register<Collider2DEvent>("Collider2DEvent");
}

}  // namespace game
