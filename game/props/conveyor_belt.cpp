/*
 * Carries the car along a moving surface and gives it back at the far end. Contacts on the belt's
 * own object start a ride and keep it alive, while the exit trigger, a put-back of the car or too
 * long without contact ends it. Both changes go through SetState, which pairs the car's TakeOver
 * with its HandBack and the rumble's start with its stop. FixedUpdate watches the contact, and
 * Update moves only the look of the belt, in either state.
 */
#include "game/props/conveyor_belt.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/contact_relay.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

constexpr const char* kRumble = "belt_loop";
// Degrees in one radian, for turning rolled distance into a roller's angle.
constexpr float kDegrees = 57.29578f;

}  // namespace

std::string ConveyorBelt::CheckSpeed(const ConveyorBelt& belt) {
  if (belt.speed_ == 0) return "_Speed is 0: a belt that stands still would hold the car for good";
  return "";
}

void ConveyorBelt::Start() {
  if (const std::string fault = CheckSpeed(*this); !fault.empty()) {
    // Ground all the same, but it takes no car that it could not carry off again.
    engine::Log::Warning("ConveyorBelt \"" + gameObject()->name() + "\" stands still: " + fault);
    SetEnabled(false);
    return;
  }
  // The top runs along +x at `_Speed`: clockwise round the belt for a positive speed.
  for (engine::Collider2D* c : gameObject()->GetComponents<engine::Collider2D>())
    if (!c->isTrigger()) c->SetSurfaceSpeed(speed_);
  // Set before the subscriptions below, since the contact handlers look the car up through it.
  m_MgrScene = CurrentAdventure();
  engine::WeakRef<ConveyorBelt> self = this;
  auto* relay = Collider2DEvent::Get(gameObject());
  relay->Event_ColliderEnter2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
    if (ConveyorBelt* belt = self.Get()) belt->OnTouch(c, true);
  });
  relay->Event_ColliderStay2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
    if (ConveyorBelt* belt = self.Get()) belt->OnTouch(c, false);
  });
  if (exitTri_)
    Collider2DEvent::Get(exitTri_.Get())->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
      if (ConveyorBelt* belt = self.Get()) belt->OnExit(other);
    });
  if (Adventure* adventure = m_MgrScene.Get())
    adventure->SubscribeCarPutBack([self] {
      // Goes straight to SetState and not through HandBack, so a car that was put back is released
      // without AutoFinger.
      if (ConveyorBelt* belt = self.Get()) belt->SetState(State::Running);
    });
}

// Only a first contact can start a ride. Stay contacts merely keep a running one alive, so a car
// handed back while still resting on the belt is not taken again until it touches the belt anew.
void ConveyorBelt::OnTouch(const engine::Collision2D& contact, bool first) {
  Car* car = CarByPart(m_MgrScene, contact.gameObject);
  if (!car) return;
  if (m_State == State::Carrying) {
    m_Touched = true;
  } else if (first && machine::InChildsHands(*car)) {
    // Must come before SetState, which takes over whatever car m_Car holds.
    m_Car = car;
    SetState(State::Carrying);
  }
}

void ConveyorBelt::OnExit(engine::Collider2D* other) {
  if (m_State != State::Carrying || !other) return;
  if (CarByPart(m_MgrScene, other->gameObject())) HandBack();
}

// Asking for the state already held does nothing, so the car is not taken over or handed back
// twice and m_Rides counts each ride once.
void ConveyorBelt::SetState(State state) {
  if (state == m_State) return;
  MgrAudio* audio = Mgr::Audio();
  if (state == State::Carrying) {
    ++m_Rides;
    if (Car* car = m_Car.Get()) car->TakeOver(nullptr);
    m_OffBelt = 0;
    // Counts as touching from the start, so the first physics step of a ride does not add to the
    // time off the belt.
    m_Touched = true;
    if (audio) audio->Play(kRumble, true, 0.7f, 1);
  } else {
    if (Car* car = m_Car.Get()) car->HandBack(nullptr);
    m_Car = nullptr;
    if (audio) audio->Stop(kRumble);
  }
  m_State = state;
}

// Keeps its own pointer to the car because SetState clears m_Car. AutoFinger comes last, once the
// car has been handed back.
void ConveyorBelt::HandBack() {
  Car* car = m_Car.Get();
  SetState(State::Running);
  if (car) car->AutoFinger();
}

void ConveyorBelt::FixedUpdate() {
  if (m_State != State::Carrying) return;
  // The car was destroyed during the ride: going back to Running still stops the rumble.
  if (!m_Car) {
    SetState(State::Running);
    return;
  }
  // One step with contact sets the count back to 0. With steps of 0.02 s, about 20 in a row
  // without contact reach kLetGo.
  m_OffBelt = m_Touched ? 0 : m_OffBelt + engine::GameTime().fixedDeltaTime;
  m_Touched = false;
  if (m_OffBelt >= kLetGo) HandBack();
}

void ConveyorBelt::Update() {
  const float dt = engine::GameTime().deltaTime;
  const float step = speed_ * dt;
  if (rollerRadius_ > 0)
    for (auto& roller : rollers_)
      if (engine::GameObject* r = roller.Get()) {
        engine::Vec3 e = r->transform().localEulerAngles();
        // Arc length over radius gives the angle: a step of 0.07 on a radius of 0.35 is 0.2 rad,
        // about 11.5 degrees. It is subtracted, so a positive speed turns the rollers clockwise.
        r->transform().SetLocalEulerAngles({e.x, e.y, e.z - step / rollerRadius_ * kDegrees});
      }
  const float half = length_ / 2;
  for (auto& cleat : cleats_)
    if (engine::GameObject* c = cleat.Get()) {
      engine::Vec3 p = c->transform().localPosition();
      p.x += step;
      // Shifts by the full length and does not snap to the end, which keeps the cleats' spacing:
      // with a length of 8, a cleat at 4.05 goes to -3.95. The second test does the same for a
      // negative speed.
      if (p.x > half) p.x -= length_;
      if (p.x < -half) p.x += length_;
      c->transform().SetLocalPosition(p);
    }
}

void RegisterConveyorBelt(engine::Registry& r) {
  r.Register<ConveyorBelt>("ConveyorBelt")
      .Field("_Speed", &ConveyorBelt::speed_, {-12, 12})
      .Field("_ExitTri", &ConveyorBelt::exitTri_)
      .Field("_Rollers", &ConveyorBelt::rollers_)
      .Field("_RollerRadius", &ConveyorBelt::rollerRadius_, {0.05f, 5})
      .Field("_Cleats", &ConveyorBelt::cleats_)
      .Field("_Length", &ConveyorBelt::length_, {0.1f, 200})
      .Needs({"_ExitTri"})
      .Check(&ConveyorBelt::CheckSpeed)
      .State("m_MgrScene", [](const ConveyorBelt& b) {
        return engine::WeakRef<engine::GameObject>(b.m_MgrScene ? b.m_MgrScene->gameObject() : nullptr);
      })
      .State("m_Car", [](const ConveyorBelt& b) {
        return engine::WeakRef<engine::GameObject>(b.m_Car ? b.m_Car->gameObject() : nullptr);
      })
      .EnumState("m_State", &ConveyorBelt::m_State, {{"Running", 0}, {"Carrying", 1}})
      .State("m_Rides", &ConveyorBelt::m_Rides);
}

}  // namespace game
