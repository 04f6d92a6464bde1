

/*
 * Runs a pad through three states with timers: a touch by the car presses it, the end of the press
 * throws the car, and a rest makes the pad ready again. SetState is the one place that changes the
 * state, moves the mat and starts the next timer. Timers and event handlers hold weak references,
 * and putting the car back cancels whatever is pending.
 */
#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/trampoline.h"
#include <algorithm>

namespace game {

void TossCar(Car* car, float up, float forward) {
  if (!car) return;
  car->LaunchAtLeast({forward, up});
}

namespace {

// A car that a carrier holds or a loop presses to its track is not a pad's to throw.
bool InChildsHands(const Car& car) {
  return car.GetControlState() == Car::ControlState::PlayerControl && car.GetDriveMode() == Car::DriveMode::Default;
}

}  // namespace

void Trampoline::Start() {
  m_MgrScene = CurrentAdventure();
  // Taken before the first press, since each later squash and return is reckoned from this scale.
  if (mat_) m_MatScale = mat_->transform().localScale();
  engine::WeakRef<Trampoline> self = this;
  Collider2DEvent::Get(gameObject())
      ->Event_ColliderEnter2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
        if (Trampoline* pad = self.Get()) pad->OnTouched(c.gameObject);
      });
  if (Adventure* adventure = m_MgrScene.Get())
    adventure->SubscribeCarPutBack([self] {
      if (Trampoline* pad = self.Get()) pad->OnCarPutBack();
    });
}

void Trampoline::OnTouched(engine::GameObject* other) {
  if (m_State != State::Ready) return;
  Car* car = CarByObject(m_MgrScene, other);
  // The touching object may be a wheel rather than the body, so both are looked up.
  if (!car) car = CarOfWheel(m_MgrScene, other);
  if (car && InChildsHands(*car)) SetState(State::Pressed);
}

void Trampoline::SetState(State state) {
  if (state == m_State) return;
  m_State = state;
  // Timers carry the number of their press. If press 3 is waiting and the car is put back, m_Press
  // becomes 4 and the timer of 3 finds no match.
  const uint64_t press = state == State::Pressed ? ++m_Press : m_Press;
  engine::WeakRef<Trampoline> self = this;
  auto after = [self, press](float seconds, State next) {
    if (TimedCalls* tool = Mgr::Tool())
      tool->YieldMethod(seconds, [self, press, next] {
        if (Trampoline* pad = self.Get(); pad && pad->m_Press == press) pad->SetState(next);
      });
  };
  switch (state) {
    case State::Pressed:
      if (mat_) engine::Tweens::Scale(mat_.Get(), {m_MatScale.x, m_MatScale.y * kSquash, m_MatScale.z}, kPressSeconds);
      after(kPressSeconds, State::Springing);
      break;
    case State::Springing:
      Throw();
      if (mat_) {
        engine::Tweens::Kill(mat_.Get());
        engine::Tweens::Scale(mat_.Get(), m_MatScale, 0.5f).SetEase(engine::Ease::OutElastic);
      }
      after(rest_, State::Ready);
      break;
    case State::Ready:
      // `rest_` may be shorter than the half-second spring, so the tween is stopped and the exact
      // scale set; otherwise the next squash could start with the old tween still running.
      if (mat_) {
        engine::Tweens::Kill(mat_.Get());
        mat_->transform().SetLocalScale(m_MatScale);
      }
      break;
  }
}

void Trampoline::Throw() {
  ++m_Throws;
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("pad_boing");
  // The car is looked up and tested again: a carrier may have taken it since the press.
  Car* car = CarOf(m_MgrScene);
  if (!car || !InChildsHands(*car)) return;
  TossCar(car, throw_, push_);
  car->Laugh();
}

void Trampoline::OnCarPutBack() {
  ++m_Press;  // a throw on its way is forgotten
  SetState(State::Ready);
}

void RegisterTrampoline(engine::Registry& r) {
  r.Register<Trampoline>("Trampoline")
      .Field("_Throw", &Trampoline::throw_, {1, 40})
      .Field("_Push", &Trampoline::push_, {0, 20})
      .Field("_Rest", &Trampoline::rest_, {Trampoline::kPressSeconds, 10})
      .Field("_Mat", &Trampoline::mat_)
      .EnumState("m_State", &Trampoline::GetState, Trampoline::kStateNames)
      .State("m_Throws", &Trampoline::Throws);
}

}  // namespace game
