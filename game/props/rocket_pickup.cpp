/*
 * Runs a floating pickup that pushes the car and then goes out of use for a while. Start sets it
 * bobbing and listens for its trigger; a touch goes to OnCarEnter, which filters out everything
 * but the car and asks Kick for a signed ratio. An accepted touch leads to Spend, which hides the
 * rocket and schedules its return.
 */
#include "game/props/rocket_pickup.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

// The sign of ratio is the direction and its size is the rate. With rate 1.5 and vx -4, a two-way
// rocket gives -1.5, while a one-way rocket facing right returns false and leaves ratio at 0.
bool RocketPickup::Kick(bool doubleDir, bool right, float rate, float vx, float& ratio) {
  ratio = 0;
  if (doubleDir) {
    if (vx > 0) ratio = rate;
    else if (vx < 0) ratio = -rate;
    return true;
  }
  if (right) {
    // The comparison is strict, so a car at vx 0 is still kicked by a one-way rocket.
    if (vx < 0) return false;
    ratio = rate;
    return true;
  }
  if (vx > 0) return false;
  ratio = -rate;
  return true;
}

void RocketPickup::Start() {
  m_MgrScene = Adventure();
  engine::Vec3 up = transform().position() + engine::Vec3{0, 0.5f, 0};
  engine::Tweens::Move(gameObject(), up, 1).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::PingPong);
  engine::WeakRef<RocketPickup> self = this;
  Collider2DEvent::Get(gameObject())->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (RocketPickup* r = self.Get()) r->OnCarEnter(other);
  });
}

void RocketPickup::OnCarEnter(engine::Collider2D* other) {
  Car* car = CarByCollider(m_MgrScene, other);
  if (!car) return;
  // A car without a rigid body counts as standing still.
  const float vx = car->m_Rigidbody ? car->m_Rigidbody->velocity().x : 0.0f;
  float ratio = 0;
  // Returning before Spend keeps the rocket ready for the next car.
  if (!Kick(doubleDir_, right_, rate_, vx, ratio)) return;
  // A standing car meets a two-way rocket without a kick: nothing would show where it went.
  if (ratio != 0) car->AccImpulse(ratio);
  Spend();
}

void RocketPickup::Spend() {
  engine::Tweens::Fade(gameObject(), 0, 0.15f);
  // The collider goes off at once, not after the fade, so a rocket still fading out cannot kick
  // again.
  if (auto* c = gameObject()->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
  engine::WeakRef<engine::GameObject> self = gameObject();
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(3, [self] {
      // The wait may outlast the rocket, so the callback holds a weak reference and does nothing
      // once the object is gone.
      if (!self) return;
      engine::Tweens::Fade(self.Get(), 1, 0.15f);
      if (auto* c = self->GetComponent<engine::Collider2D>()) c->SetEnabled(true);
    });
}

void RegisterRocketPickup(engine::Registry& r) {
  r.Register<RocketPickup>("RocketPickup")
      .Field("_Right", &RocketPickup::right_)
      .Field("_DoubleDir", &RocketPickup::doubleDir_)
      .Field("_Rate", &RocketPickup::rate_, {0, 3})
      .State("m_MgrScene", [](const RocketPickup& p) { return engine::ObjectOf(p.m_MgrScene); });
}

}  // namespace game
