// What props do to the car: boosts, bubbles, switched-off collisions, and the
// driver's reactions.
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"

namespace game {

namespace {

float Now() { return static_cast<float>(engine::GameTime().time); }

}  // namespace

// Plays at most once in 5 seconds: after a surprise at 10, the next one needs a time past 15. The
// time is noted even when there is no animator.
void Car::Surprise() {
  if (Now() - m_SurpriseTime > 5) {
    m_SurpriseTime = Now();
    if (m_DinoAnim) m_DinoAnim->Play("Surprise");
  }
}

// Shares m_HappyTime with Laugh, so either one blocks both for 5 seconds. The time is used up even
// when the "Wind" or "AO" state keeps the clip from playing.
void Car::Happy() {
  if (Now() - m_HappyTime > 5) {
    m_HappyTime = Now();
    if (m_DinoAnim && !m_DinoAnim->IsInState("Wind") && !m_DinoAnim->IsInState("AO")) m_DinoAnim->Play("Happy");
  }
}

void Car::Laugh() {
  if (Now() - m_HappyTime > 5) {
    m_HappyTime = Now();
    if (m_DinoAnim && !m_DinoAnim->IsInState("Wind")) m_DinoAnim->Play("Laugh");
  }
}

void Car::Wind() {
  // Called every physics step while the car is fast: a restart each time would hold the
  // driver in the clip's first pose.
  if (m_DinoAnim && !m_DinoAnim->IsInState("Wind")) m_DinoAnim->Play("Wind");
}

// The body is pushed along its own axes, the wheels along the world's x. A ratio of 1 gives the
// body 70000 forward and 21000 down, and each wheel 28000.
void Car::AccForce(float ratio) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("engine_rev");
  if (m_Rigidbody) m_Rigidbody->AddRelativeForce(engine::Vec2{1, -0.3f} * (70000 * ratio));
  for (auto& wheel : m_Wheels)
    if (wheel) wheel->AddForce({70000 * ratio * 0.4f, 0});
}

// A second boost restarts the flame. The running sequence is stopped first, or its later steps
// would shrink and hide the flame in the middle of the new boost.
void Car::AccImpulse(float ratio) {
  if (flameRun_) StopSequence(flameRun_);
  flameRun_ = {};
  flameRun_ = StartSequence(IE_Flame());
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("gas_release");
  if (m_Rigidbody) m_Rigidbody->AddRelativeForce({60000 * ratio, 0}, engine::ForceMode2D::Impulse);
  // A wheel whose rotation is frozen gets no push; the others get 0.4 of the body's impulse, 24000
  // at a ratio of 1.
  for (auto& wheel : m_Wheels)
    if (wheel && !wheel->freezeRotation()) wheel->AddForce({60000 * ratio * 0.4f, 0}, engine::ForceMode2D::Impulse);
}

engine::Sequence Car::IE_Flame() {
  // The flame can be destroyed during the waits, so it is held weakly and tested again after each
  // one.
  engine::WeakRef<engine::GameObject> flame = flame_;
  TimedCalls* tool = Mgr::Tool();
  if (flame) {
    flame->SetActive(true);
    if (tool) tool->ScaleTween(flame.Get(), {2.5f, 2.5f, 2.5f}, 0.1f);
  }
  co_await engine::WaitSeconds{2};
  if (flame && tool) tool->ScaleTween(flame.Get(), {0, 1, 2.5f}, 0.15f);
  // Slightly longer than the 0.15 s shrink, so the flame has finished shrinking before it is
  // switched off.
  co_await engine::WaitSeconds{0.2f};
  if (flame) flame->SetActive(false);
  // Clears the handle, so the next AccImpulse does not try to stop a sequence that has ended.
  flameRun_ = {};
}

// Switches contacts between one collider and the car off or on, pair by pair. It covers the body
// and the wheels the car has at the time of the call; a wheel put on later needs a call of its
// own.
void Car::IgnoreCollider(engine::Collider2D* collider, bool ignore) {
  if (!IsAlive() || !gameObject()->IsAlive() || !collider || !collider->IsAlive()) return;
  if (bodyCollider_)
    if (auto* own = bodyCollider_->GetComponent<engine::Collider2D>())
      engine::Physics2D::IgnoreCollision(collider, own, ignore);
  for (engine::GameObject* wheel : {leftWheel_.Get(), rightWheel_.Get()}) {
    if (!wheel) continue;
    for (engine::Collider2D* c : wheel->GetComponentsInChildren<engine::Collider2D>(true))
      engine::Physics2D::IgnoreCollision(collider, c, ignore);
  }
}

// Under SystemControl, CarSafetyNet neither keeps standing places nor counts the car as stuck.
// Control changes even when there is no target.
void Car::Follow(engine::GameObject* target) {
  m_ControlState = ControlState::SystemControl;
  Surprise();
  if (!target) return;
  if (auto* spring = target->GetComponent<engine::SpringJoint2D>()) spring->SetConnectedBody(m_Rigidbody.Get());
  m_Transform->SetParent(&target->transform(), true);
}

// Undoes Follow: frees the spring, returns control and takes the car out of its parent. It is left
// braked, so it does not drive off by itself.
void Car::StopFollow(engine::GameObject* target) {
  m_ControlState = ControlState::PlayerControl;
  SetDriveState(DriveState::Brake);
  if (target)
    if (auto* spring = target->GetComponent<engine::SpringJoint2D>()) spring->SetConnectedBody(nullptr);
  m_Transform->SetParent(nullptr, true);
}

}  // namespace game
