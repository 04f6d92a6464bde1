/*
 * Carries the car between two platform positions as a chain of delayed steps. A touch on the right
 * gate while down, or on the left gate while up, starts a trip through SetState; Travel runs the
 * steps and ends by setting Up or Down, which releases the car. m_Trip numbers the trips so that
 * steps of an ended one do nothing, and m_Recalled sends the lift down empty after the car was put
 * back.
 */
#include "game/props/lift.h"

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

constexpr float kGateSeconds = 0.5f;
constexpr float kTravelSeconds = 3;

void Later(float seconds, std::function<void()> step) {
  if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(seconds, std::move(step));
}

}  // namespace

void Lift::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<Lift> self = this;
  if (right_)
    Collider2DEvent::Get(right_.Get())->Event_ColliderEnter2D.Subscribe(
        [self](engine::GameObject*, const engine::Collision2D& c) {
          if (Lift* lift = self.Get()) lift->OnTouchRight(c.gameObject);
        });
  if (left_)
    Collider2DEvent::Get(left_.Get())->Event_ColliderEnter2D.Subscribe(
        [self](engine::GameObject*, const engine::Collision2D& c) {
          if (Lift* lift = self.Get()) lift->OnTouchLeft(c.gameObject);
        });
  if (MS_Exp* exp = m_MgrScene.Get())
    exp->Event_CarPutBack.Subscribe([self] {
      if (Lift* lift = self.Get()) lift->OnCarPutBack();
    });
}

// Touches during a trip are ignored, as the state is then neither Down nor Up.
void Lift::OnTouchRight(engine::GameObject* other) {
  if (m_State == State::Down && CarByObject(m_MgrScene, other)) SetState(State::MoveUp);
}

void Lift::OnTouchLeft(engine::GameObject* other) {
  if (m_State == State::Up && CarByObject(m_MgrScene, other)) SetState(State::MoveDown);
}

// Lets the car go first, whatever the state. A lift standing up starts down at once; one on its
// way finishes its trip with the flag set, and SetState deals with the flag on arrival.
void Lift::OnCarPutBack() {
  Release();
  if (m_State == State::Down) return;
  m_Recalled = true;
  if (m_State == State::Up) SetState(State::MoveDown);
}

void Lift::SetState(State state) {
  if (state == m_State) return;
  switch (state) {
    case State::MoveUp:
    case State::MoveDown: {
      const bool up = state == State::MoveUp;
      MS_Exp* exp = m_MgrScene.Get();
      // A lift called back for a car that was put back at the start travels without it.
      m_Car = exp && !m_Recalled ? exp->car_.Get() : nullptr;
      machine::TakeCar(m_Car.Get(), move_.Get());
      m_State = state;
      Travel(up ? left_.Get() : right_.Get(), 0, up ? upPos_ : downPos_, up);
      return;
    }
    case State::Up:
    case State::Down:
      Release();
      m_State = state;
      // The recall ends only at the bottom. If it came during a trip up, reaching Up starts the
      // trip down straight away. m_State has to be written before that nested call, or Up would
      // overwrite MoveDown.
      if (state == State::Down) m_Recalled = false;
      else if (m_Recalled) SetState(State::MoveDown);
      return;
  }
}

// The steps fall at 0 s (gate behind shuts), 0.5 s (platform sets off), 3.5 s (it arrives), 4 s
// (gate ahead opens) and 4.5 s (the new state is set).
void Lift::Travel(engine::GameObject* behind, float shutAngle, engine::Vec3 to, bool up) {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("handle_turn");
  machine::RotateTo(behind, shutAngle, kGateSeconds, engine::Ease::Linear);
  const uint64_t trip = ++m_Trip;
  engine::WeakRef<Lift> self = this;
  // Gives the lift only while it exists and is still on this trip. The steps ask again each time,
  // because either can change while they wait.
  auto live = [self, trip]() -> Lift* {
    Lift* lift = self.Get();
    return lift && lift->m_Trip == trip ? lift : nullptr;
  };
  Later(kGateSeconds, [live, to, up] {
    Lift* lift = live();
    if (!lift) return;
    if (MgrAudio* audio = Mgr::Audio())
      if (engine::AudioSource* pulley = audio->Play("pulley_metal", true)) pulley->SetTime(0.3f);
    for (auto& wheel : lift->wheels_)
      machine::RotateTo(wheel.Get(), 2000, kTravelSeconds, engine::Ease::Linear);
    if (lift->move_) engine::TweenPosition::Begin(lift->move_.Get(), kTravelSeconds, to);
    Later(kTravelSeconds, [live, up] {
      if (!live()) return;
      if (MgrAudio* audio = Mgr::Audio()) audio->DestroyAudio("pulley_metal", 0);
      Later(kGateSeconds, [live, up] {
        Lift* arrived = live();
        if (!arrived) return;
        if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("handle_turn");
        // Shut is angle 0 for both gates; the right one opens to -90 at the top, the left one to
        // 90 at the bottom.
        machine::RotateTo(up ? arrived->right_.Get() : arrived->left_.Get(), up ? -90.0f : 90.0f, kGateSeconds,
                          engine::Ease::Linear);
        Later(kGateSeconds, [live, up] {
          if (Lift* open = live()) open->SetState(up ? State::Up : State::Down);
        });
      });
    });
  });
}

// Runs on arrival, on a put-back and on destruction. Clearing m_Car keeps a later call from
// letting the same car go twice.
void Lift::Release() {
  machine::ReleaseCar(m_Car.Get(), move_.Get());
  m_Car = nullptr;
}

// A lift that goes in mid-trip (its scene closing, say) puts the car down first rather
// than taking it along.
void Lift::OnDestroy() {
  // A new number turns the steps still waiting into no-ops.
  ++m_Trip;
  Release();
}

// The wheels are not among the needed fields: with an empty list the lift travels just the same
// and turns none.
void RegisterLift(engine::Registry& r) {
  r.Register<Lift>("Lift")
      .Field("_Move", &Lift::move_)
      .Field("_Left", &Lift::left_)
      .Field("_Right", &Lift::right_)
      .Field("_UpPos", &Lift::upPos_, machine::kLocalPosition)
      .Field("_DownPos", &Lift::downPos_, machine::kLocalPosition)
      .Field("_Wheels", &Lift::wheels_)
      .Needs({"_Move", "_Left", "_Right"})
      .EnumState("m_State", &Lift::m_State, Lift::kStateNames)
      .State("m_Car", [](const Lift& l) { return engine::ObjectOf(l.m_Car); });
}

}  // namespace game
