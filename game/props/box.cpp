/*
 * Lets the car bump into an object and then pass through it. OnHit answers a contact with a sound
 * and, a moment later, switches off collision between the car and this collider; OnHidden switches
 * it on again when the object goes out of view. Both look the car up afresh through m_MgrScene.
 */
#include "game/props/box.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/core/visibility_relay.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void Box::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<Box> self = this;
  Collider2DEvent::Get(gameObject())->Event_ColliderEnter2D.Subscribe(
      [self](engine::GameObject*, const engine::Collision2D& c) {
        if (Box* b = self.Get()) b->OnHit(c.gameObject);
      });
  VisibleEvent::Get(gameObject())->Event_BecameInvisible.Subscribe([self] {
    if (Box* b = self.Get()) b->OnHidden();
  });
}

void Box::OnHit(engine::GameObject* other) {
  Car* car = CarOf(m_MgrScene);
  if (!car || !other) return;
  if (other != car->gameObject() && other != car->leftWheel_.Get() && other != car->rightWheel_.Get()) return;
  // Counts contacts, not approaches: the body and a wheel both touching before the collider is
  // ignored make 2.
  ++m_Knocks;
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(isBox_ ? "hit_box" : "bone_touch");
  engine::WeakRef<Box> self = this;
  // The 0.1 s wait leaves the first impact solid. By then the box or the car may be gone, so both
  // are looked up again inside the call.
  if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(0.1f, [self] {
      Box* b = self.Get();
      Car* c = b ? CarOf(b->m_MgrScene) : nullptr;
      if (c) c->IgnoreCollider(b->gameObject()->GetComponent<engine::Collider2D>(), true);
    });
}

void Box::OnHidden() {
  if (Car* car = CarOf(m_MgrScene)) car->IgnoreCollider(gameObject()->GetComponent<engine::Collider2D>(), false);
}

void RegisterBox(engine::Registry& r) {
  r.Register<Box>("Box")
      .Field("_IsBox", &Box::isBox_)
      .State("m_MgrScene", [](const Box& b) { return engine::ObjectOf(b.m_MgrScene); })
      .State("m_Knocks", &Box::m_Knocks);
}

}  // namespace game
