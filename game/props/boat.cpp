/*
 * Moves a boat between two x positions as a two-state machine. Trigger relays, finger events and
 * the car's return lead to SetState or to a new drive direction; SetState switches the body
 * between static and dynamic and takes or gives back the car's control. FixedUpdate pushes the
 * moving body and calls Land once it has passed an end. m_Recalled marks a crossing without the
 * car, during which SetState leaves the car alone and fingers are ignored. Boarding works only
 * after Start, whose sequence makes the trigger subscriptions.
 */
#include "game/props/boat.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/core/contact_relay.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

namespace {

// Far beyond the longest adventure, short of where float steps grow coarse.
constexpr engine::FieldRange kWorldX{-100000, 100000};

void SetActive(const engine::WeakRef<engine::GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

bool Tagged(engine::Collider2D* c, const char* tag) { return c && c->IsAlive() && c->gameObject()->tag() == tag; }

}  // namespace

std::string Boat::CheckLandings(const Boat& boat) {
  if (boat.minX_ == boat.maxX_)
    return "_MinX and _MaxX are both " + std::to_string(boat.minX_) + ": the boat has nowhere to cross to";
  if (boat.minX_ > boat.maxX_)
    return "_MinX (" + std::to_string(boat.minX_) + ") is right of _MaxX (" + std::to_string(boat.maxX_) +
           "): the landings are the wrong way round";
  return "";
}

// The handlers capture a bare this, so the tokens kept here must be given back before the boat
// goes; m_Subscribed makes a repeated enable or disable do nothing.
void Boat::OnEnable() {
  if (m_Subscribed) return;
  m_DownToken = engine::Gestures::fingerDown().Subscribe([this](const engine::FingerEvent& e) { OnFingerDown(e); });
  m_UpToken = engine::Gestures::fingerUp().Subscribe([this](const engine::FingerEvent& e) { OnFingerUp(e); });
  m_Subscribed = true;
}

void Boat::OnDisable() {
  if (!m_Subscribed) return;
  engine::Gestures::fingerDown().Unsubscribe(m_DownToken);
  engine::Gestures::fingerUp().Unsubscribe(m_UpToken);
  m_Subscribed = false;
}

void Boat::Start() {
  std::string fault = CheckLandings(*this);
  if (minX_ == maxX_) {
    // It would take the car on board and never land it.
    engine::Log::Warning("Boat \"" + gameObject()->name() + "\" stays moored: " + fault);
    // Returning here also skips IE_Start, so this call attaches no boarding, deck or put-back
    // handler.
    SetEnabled(false);
    return;
  }
  if (!fault.empty()) engine::Log::Warning("Boat \"" + gameObject()->name() + "\": " + fault + "; crossing between them as if sorted");
  StartSequence(IE_Start());
}

engine::Sequence Boat::IE_Start() {
  m_MgrScene = Adventure();
  if (Car* car = CarOf(m_MgrScene)) m_CarRig = car->m_Rigidbody;
  m_Transform = &transform();
  // Same trigger setting as Land(LowX(), false): the boat begins as though it had just landed at
  // its first end.
  SetActive(left_, false);
  SetActive(right_, true);

  engine::WeakRef<Boat> self = this;
  for (const auto& end : {left_, right_})
    if (end)
      Collider2DEvent::Get(end.Get())->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
        if (Boat* b = self.Get()) b->OnBoard(other);
      });
  if (exitTri_) {
    Collider2DEvent* deck = Collider2DEvent::Get(exitTri_.Get());
    deck->Event_TriggerExit2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
      if (Boat* b = self.Get()) b->OnExitLeave(other);
    });
    deck->Event_TriggerStay2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
      if (Boat* b = self.Get()) b->OnExitStay(other);
    });
  }

  if (MS_Exp* exp = m_MgrScene.Get())
    exp->Event_CarPutBack.Subscribe([self] {
      if (Boat* b = self.Get()) b->OnCarPutBack();
    });

  co_await engine::WaitSeconds{1};
  engine::Collider2D* own = gameObject()->GetComponent<engine::Collider2D>();
  if (!own) co_return;
  for (const auto& o : ignores_)
    if (o)
      if (engine::Collider2D* c = o->GetComponent<engine::Collider2D>()) engine::Physics2D::IgnoreCollision(own, c, true);
}

void Boat::OnBoard(engine::Collider2D* other) {
  if (Tagged(other, "Car")) SetState(State::Move);
}

void Boat::OnExitLeave(engine::Collider2D* other) {
  if (Tagged(other, "ShipPos")) SetState(State::Wait);
}

void Boat::OnExitStay(engine::Collider2D* other) {
  if (!Tagged(other, "ShipPos")) return;
  engine::Rigidbody2D* car = m_CarRig.Get();
  // Only motion to the right above 8 is braked, and harder the faster it is: at 10 the force is
  // -80000, while at 8 or below, or rolling left, there is none.
  if (car && car->velocity().x > 8) car->AddForce({-8000 * car->velocity().x, 0});
}

void Boat::OnCarPutBack() {
  const bool home = m_State == State::Wait && transform().position().x == LowX();
  if (home || m_Recalled) return;
  // Whatever it was doing, it hands the car back first; then it sails home empty.
  if (m_State == State::Move) SetState(State::Wait);
  // Set only after the release above, since SetState skips the car once this is true. The release
  // also leaves the state at Wait; still in Move, the next call would return at once as a repeat.
  m_Recalled = true;
  SetState(State::Move);
}

void Boat::SetState(State state) {
  if (state == m_State) return;
  engine::Rigidbody2D* body = gameObject()->GetComponent<engine::Rigidbody2D>();
  Car* car = m_Recalled ? nullptr : CarOf(m_MgrScene);
  if (state == State::Move) {
    SetActive(left_, false);
    SetActive(right_, false);
    if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // With landings at 10 and 50, a boat at exactly 10 sets off right; at 50, or on a recall, it
    // sets off left. Land stores the landing's own x, which lets == work here.
    const bool fromFirst = transform().position().x == LowX() && !m_Recalled;
    m_DriveState = fromFirst ? DriveState::Right : DriveState::Left;
    if (car) {
      car->SetDriveState(Car::DriveState::Brake);
      car->SetControlState(Car::ControlState::LostControl);
      car->transform().SetParent(&transform(), true);
    }
  } else {
    if (body) body->SetBodyType(engine::RigidbodyType2D::Static);
    if (car) {
      // Unparents the car only if it still hangs from this boat, so a parent given to it meanwhile
      // is kept.
      if (car->transform().parent() == &transform()) car->transform().SetParent(nullptr, true);
      car->SetControlState(Car::ControlState::PlayerControl);
    }
    // Cleared last, so that the landing that ends a recall still finds car null above and leaves
    // the car's control state as it is.
    m_Recalled = false;
  }
  m_State = state;
}

// With the ends at 10 and 50, a boat found at 50.3 is put back to 50, its left trigger goes on for
// the return trip and its body turns static.
void Boat::Land(float x, bool leftActive) {
  SetActive(left_, leftActive);
  SetActive(right_, !leftActive);
  engine::Vec3 p = transform().position();
  p.x = x;
  transform().SetPosition(p);
  SetState(State::Wait);
}

void Boat::FixedUpdate() {
  if (m_State != State::Move) return;
  const float x = transform().position().x;
  if (x < LowX()) Land(LowX(), false);
  else if (x > HighX()) Land(HighX(), true);
  if (m_State != State::Move) return;  // landed: a static body takes no force
  engine::Rigidbody2D* body = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // Scaling by the mass gives an acceleration of 10 whatever the boat weighs; Inertia adds no
  // force, so the boat coasts.
  if (m_DriveState == DriveState::Right) body->AddForce({10 * body->mass(), 0});
  else if (m_DriveState == DriveState::Left) body->AddForce({-10 * body->mass(), 0});
}

void Boat::OnFingerDown(const engine::FingerEvent& fingerEvent) {
  if (m_State != State::Move || m_Recalled) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // The touch is wanted as a world point in the boat's own plane, so the z distance between camera
  // and boat goes in as depth.
  const float depth = std::fabs(transform().position().z - camera->transform().position().z);
  const float x = camera->ScreenToWorldPoint({fingerEvent.position.x, fingerEvent.position.y, depth}).x;
  const float boatX = transform().position().x;
  if (x < boatX) m_DriveState = DriveState::Left;
  else if (x > boatX) m_DriveState = DriveState::Right;
}

void Boat::OnFingerUp(const engine::FingerEvent&) {
  if (m_State == State::Move && !m_Recalled) m_DriveState = DriveState::Inertia;
}

void RegisterBoat(engine::Registry& r) {
  r.Register<Boat>("Boat")
      .Field("_Ignores", &Boat::ignores_)
      .Field("_ExitTri", &Boat::exitTri_)
      .Field("_Left", &Boat::left_)
      .Field("_Right", &Boat::right_)
      .Field("_MinX", &Boat::minX_, kWorldX)
      .Field("_MaxX", &Boat::maxX_, kWorldX)
      .Needs({"_ExitTri", "_Left", "_Right"})
      .State("m_MgrScene", [](const Boat& p) { return engine::ObjectOf(p.m_MgrScene); })
      .State("m_CarRig", [](const Boat& b) { return engine::ObjectOf(b.m_CarRig); })
      .EnumState("m_State", &Boat::m_State, Boat::kStateNames)
      .EnumState("m_DriveState", &Boat::m_DriveState, Boat::kDriveStateNames)
      .Check(&Boat::CheckLandings);
}

}  // namespace game
