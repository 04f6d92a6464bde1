/*
 * Drops a rock on a board when the car comes in fast enough, and puts both away again afterwards.
 * Start records the resting poses and subscribes to the trigger, the board's contacts and the
 * car's return to the start. OnEnter releases the rock and schedules its fade and Hide. The
 * counter m_Drop ties those delayed steps to the drop that scheduled them, so a newer drop or a
 * reset cancels them.
 */
#include "game/props/seesaw.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

void Seesaw::Start() {
  m_MgrScene = Adventure();
  // The rest poses have to be read before the first drop, since OnEnter and OnCarPutBack restore
  // from them.
  if (ball_) m_BallStartPos = ball_->transform().position();
  if (body_) m_BodyStartAngle = body_->transform().eulerAngles().z;
  engine::WeakRef<Seesaw> self = this;
  if (MS_Exp* exp = m_MgrScene.Get())
    exp->Event_CarPutBack.Subscribe([self] {
      if (Seesaw* seesaw = self.Get()) seesaw->OnCarPutBack();
    });
  if (body_)
    Collider2DEvent::Get(body_.Get())->Event_ColliderEnter2D.Subscribe(
        [self](engine::GameObject*, const engine::Collision2D& c) {
          if (Seesaw* seesaw = self.Get()) seesaw->OnBodyTouched(c.gameObject);
        });
  if (enterTri_)
    Collider2DEvent::Get(enterTri_.Get())->Event_TriggerEnter2D.Subscribe(
        [self](engine::GameObject*, engine::Collider2D* other) {
          if (Seesaw* seesaw = self.Get(); seesaw && other && other->IsAlive()) seesaw->OnEnter(other->gameObject());
        });
}

void Seesaw::OnEnter(engine::GameObject* other) {
  Car* car = CarByObject(m_MgrScene, other);
  engine::GameObject* ball = ball_.Get();
  // Only a car moving right faster than 2 calls the rock; one rolling back or creeping over the
  // trigger does not.
  if (!car || !ball || !car->m_Rigidbody || car->m_Rigidbody->velocity().x <= 2) return;
  engine::Tweens::Fade(ball, 1, 0.1f);
  // The rock is stopped and moved to its start before it turns dynamic, so it falls from rest and
  // keeps no speed from the drop before.
  if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    ball->transform().SetPosition(m_BallStartPos);
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->WakeUp();
  } else {
    ball->transform().SetPosition(m_BallStartPos);
  }
  // Undoes Hide, which switched these colliders off.
  for (auto* collider : ball->GetComponents<engine::Collider2D>()) collider->SetEnabled(true);
  // Example: drop 1 starts at 0 s and drop 2 at 1 s. At 2 s the first timer finds m_Drop at 2 and
  // gives up, so the rock fades at 3 s, as drop 2 planned.
  const uint64_t drop = ++m_Drop;
  engine::WeakRef<Seesaw> self = this;
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(2, [self, drop] {
      Seesaw* seesaw = self.Get();
      if (!seesaw || seesaw->m_Drop != drop || !seesaw->ball_) return;
      engine::Tweens::Fade(seesaw->ball_.Get(), 0, 0.3f);
      if (TimedCalls* later = Mgr::Tool())
        later->YieldMethod(0.3f, [self, drop] {
          // Checked again because a new drop may begin during the 0.3 s fade, and hiding the rock
          // then would stop it in the air.
          if (Seesaw* faded = self.Get(); faded && faded->m_Drop == drop) faded->Hide();
        });
    });
}

// Leaves the rock where it lies, kinematic and without colliders; the next OnEnter moves it back
// up.
void Seesaw::Hide() {
  engine::GameObject* ball = ball_.Get();
  if (!ball) return;
  if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) {
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  for (auto* collider : ball->GetComponents<engine::Collider2D>()) collider->SetEnabled(false);
}

void Seesaw::OnCarPutBack() {
  if (m_Drop == 0) return;  // no rock has fallen: the board lies as it did
  ++m_Drop;                 // a rock still falling is put away now, not later
  if (ball_) {
    engine::Tweens::Fade(ball_.Get(), 0, 0.3f);
    Hide();
  }
  engine::GameObject* board = body_.Get();
  if (!board) return;
  const engine::Vec3 e = board->transform().eulerAngles();
  // Only the turn about z is restored; the other two angles keep their present values.
  board->transform().SetEulerAngles({e.x, e.y, m_BodyStartAngle});
  if (auto* body = board->GetComponent<engine::Rigidbody2D>()) {
    body->SetAngularVelocity(0);
    body->WakeUp();
  }
}

void Seesaw::OnBodyTouched(engine::GameObject* other) {
  // The board also touches the car and perhaps the ground, so contacts other than the rock's make
  // no sound.
  if (!other || other != ball_.Get()) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("rock_impact");
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(0.2f, [] {
      if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("spring_hit");
    });
}

void RegisterSeesaw(engine::Registry& r) {
  r.Register<Seesaw>("Seesaw")
      .Field("_EnterTri", &Seesaw::enterTri_)
      .Field("_Ball", &Seesaw::ball_)
      .Field("_Body", &Seesaw::body_)
      .State("m_BallStartPos", &Seesaw::m_BallStartPos)
      .Needs({"_EnterTri", "_Ball", "_Body"});
}

}  // namespace game
