/*
 * Arms a plank with two contact handlers: one on a separate trigger object raises the plank's
 * gravity when a car enters, the other plays a sound when a car touches the tilted plank. Start
 * connects both, and a timer later makes the plank pass through one chosen object. The callbacks
 * hold weak references, so they do nothing once the plank is gone.
 */
#include "game/props/tipping_plank.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/ms_exp.h"
#include "game/props/machine_car.h"

namespace game {

void TippingPlank::Start() {
  engine::WeakRef<TippingPlank> self = this;
  if (leftTri_)
    Collider2DEvent::Get(leftTri_.Get())->Event_TriggerEnter2D.Subscribe(
        [self](engine::GameObject*, engine::Collider2D* other) {
          if (TippingPlank* plank = self.Get(); plank && other && other->IsAlive())
            plank->OnLeftEnter(other->gameObject());
        });
  Collider2DEvent::Get(gameObject())->Event_ColliderEnter2D.Subscribe(
      [self](engine::GameObject*, const engine::Collision2D& c) {
        if (TippingPlank* plank = self.Get()) plank->OnPlankTouched(c.gameObject);
      });
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(1, [self] {
      if (TippingPlank* plank = self.Get()) machine::IgnoreColliders(plank->gameObject(), plank->ignore_.Get());
    });
}

void TippingPlank::OnLeftEnter(engine::GameObject* other) {
  if (!other || !other->CompareTag("Car")) return;
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) {
    // Stronger gravity alone need not move a sleeping body, so it is woken too.
    body->SetGravityScale(5);
    body->WakeUp();
  }
}

void TippingPlank::OnPlankTouched(engine::GameObject* other) {
  // A touch while the plank's angle is 5 or less stays silent; at 12 the sound plays.
  if (!other || !other->CompareTag("Car") || machine::AngleZ(*gameObject()) <= 5) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("rotate_down");
}

void RegisterTippingPlank(engine::Registry& r) {
  r.Register<TippingPlank>("TippingPlank")
      .Field("_Ignore", &TippingPlank::ignore_)
      .Field("_LeftTri", &TippingPlank::leftTri_)
      .Needs({"_LeftTri"});
}

}  // namespace game
