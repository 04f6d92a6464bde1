/*
 * Sets a balloon loose when something bumps into it. Start subscribes to the collision and
 * visibility events; OnBump makes it rise and starts a one-second wait, after which the car no
 * longer collides with it, and OnInvisible removes it once it is out of view. The gravity scale
 * doubles as the released mark, so a balloon that should survive leaving the view before any bump
 * needs a scale of 0 in the scene.
 */
#include "game/props/balloon.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/visibility_relay.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void Balloon::Start() {
  engine::WeakRef<Balloon> self = this;
  Collider2DEvent::Get(gameObject())->Event_ColliderEnter2D.Subscribe([self](engine::GameObject*, const engine::Collision2D&) {
    if (Balloon* b = self.Get()) b->OnBump();
  });
  VisibleEvent::Get(gameObject())->Event_BecameInvisible.Subscribe([self] {
    if (Balloon* b = self.Get()) b->OnInvisible();
  });
}

void Balloon::OnBump() {
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetGravityScale(-1);
  StartSequence(IE_LetCarThrough());
  // With values from 0 to 1, about one bump in ten plays the sound.
  if (engine::Random::Value() > 0.9f)
    if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("balloon_fly", 0.5f);
}

engine::Sequence Balloon::IE_LetCarThrough() {
  co_await engine::WaitSeconds{1};
  // Looked up after the wait, because the scene or its car may have gone in that second.
  Car* car = CarOf(Adventure());
  if (car) car->IgnoreCollider(gameObject()->GetComponent<engine::Collider2D>(), true);
}

void Balloon::OnInvisible() {
  auto* body = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (body && body->gravityScale() != 0)
    engine::Destroy(gameObject());
}

void RegisterBalloon(engine::Registry& r) {
  r.Register<Balloon>("Balloon");
}

}  // namespace game
