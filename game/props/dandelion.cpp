/*
 * Runs a dandelion through a cycle of flying off, fading and growing back. Blow, from the car or a
 * message, starts the flight; the "End" message fades the puff out and books Reset, which fades it
 * in and makes it ready again. m_CanFly guards the cycle, and the animator is switched on for a
 * flight and off again once the puff is back at rest.
 */
#include "game/props/dandelion.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/core/animation_sounds.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void Dandelion::Awake() {
  OnMessage("End", [this](const engine::MessageArg&) { End(); });
  OnMessage("Reset", [this](const engine::MessageArg&) { Reset(); });
  OnMessage("Blow", [this](const engine::MessageArg&) { Blow(); });
}

void Dandelion::Start() {
  if (!gameObject()->GetComponent<AnimationSounds>()) gameObject()->AddComponent<AnimationSounds>();
  m_MgrScene = Adventure();
  m_Animator = gameObject()->GetComponent<engine::Animator>();
  // Off while the puff waits; Blow switches it on.
  if (engine::Animator* animator = m_Animator.Get()) animator->SetEnabled(false);
  if (engine::GameObject* area = enterTri_.Get()) {
    engine::WeakRef<Dandelion> self = this;
    Collider2DEvent::Get(area)->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
      if (Dandelion* d = self.Get()) d->OnEnter(other);
    });
  }
}

void Dandelion::OnEnter(engine::Collider2D* other) {
  if (CarByCollider(m_MgrScene, other)) Blow();
}

void Dandelion::Blow() {
  // Further touches are ignored from here until Reset, so a flight under way is not restarted.
  if (!m_CanFly) return;
  m_CanFly = false;
  if (engine::Animator* animator = m_Animator.Get()) {
    animator->SetEnabled(true);
    animator->Play("ReFly");
    // Picks one of the five flights, 1 to 5: the upper bound of the integer range is left out.
    animator->SetInteger("FlyType", engine::Random::Range(1, 6));
  }
}

// The puff is gone after 0.3 s and stays so until Reset runs, 3 s after this call. The fade back
// in then takes another 0.5 s.
void Dandelion::End() {
  engine::Tweens::Fade(gameObject(), 0, 0.3f);
  engine::WeakRef<Dandelion> self = this;
  if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(3, [self] {
      if (Dandelion* d = self.Get()) d->Reset();
    });
}

void Dandelion::Reset() {
  engine::Tweens::Fade(gameObject(), 1, 0.5f);
  if (engine::Animator* animator = m_Animator.Get()) animator->Play("Idle");
  m_CanFly = true;
  // A car that sets it flying again within this tenth of a second keeps its flight.
  engine::WeakRef<Dandelion> self = this;
  // The animator is left running for a moment after "Idle" is asked for. m_CanFly is read when the
  // delay ends: if it is false, a new flight has begun and needs the animator.
  if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(0.1f, [self] {
      Dandelion* d = self.Get();
      if (d && d->m_CanFly)
        if (engine::Animator* a = d->m_Animator.Get()) a->SetEnabled(false);
    });
}

void RegisterDandelion(engine::Registry& r) {
  r.Register<Dandelion>("Dandelion")
      .Field("_EnterTri", &Dandelion::enterTri_)
      .Needs({"_EnterTri"})
      .State("m_MgrScene", [](const Dandelion& d) { return engine::ObjectOf(d.m_MgrScene); })
      .State("m_Animator", [](const Dandelion& d) { return d.m_Animator ? d.m_Animator->enabled() : false; })
      .State("m_CanFly", &Dandelion::m_CanFly);
}

}  // namespace game
