/*
 * Turns the car's entries into the triggers round a loop into flap turns, drive-mode changes and
 * hand-backs. Start subscribes to the triggers and lets the car's body through road and flap.
 * OnTrigger then acts by which trigger was hit: the entrance sets the clinging mode, a stiffer
 * suspension and m_Holding, and HandBack undoes all three at an exit or when the car is put back.
 */
#include "game/props/loop_road.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

// Only the frequency differs between the loop (15) and the ordinary road (7); a higher one makes
// the springs stiffer. A missing joint is skipped.
void SetSuspension(Car& car, float frequency) {
  for (engine::WheelJoint2D* joint : {car.leftWheelJoint_.Get(), car.rightWheelJoint_.Get()})
    if (joint) joint->SetSuspension({0.7f, frequency, 90});
}

}  // namespace

void LoopRoad::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<LoopRoad> self = this;
  for (engine::GameObject* trigger : {enterTrigger_.Get(), poleModeTriLeft_.Get(), poleModeTriRight_.Get(),
                                      exitTriLeft_.Get(), exitTriRight_.Get(), preEnterTriLeft_.Get(),
                                      preEnterTriRight_.Get()}) {
    if (!trigger) continue;
    // The callback keeps a weak reference to its trigger, so OnTrigger can tell which one was hit.
    engine::WeakRef<engine::GameObject> which = trigger;
    Collider2DEvent::Get(trigger)->Event_TriggerEnter2D.Subscribe(
        [self, which](engine::GameObject*, engine::Collider2D* other) {
          if (LoopRoad* loop = self.Get(); loop && other && other->IsAlive())
            loop->OnTrigger(which.Get(), other->gameObject());
        });
  }
  if (MS_Exp* exp = m_MgrScene.Get()) {
    IgnoreBody(exp->car_.Get());
    exp->Event_CarPutBack.Subscribe([self] {
      if (LoopRoad* loop = self.Get()) loop->OnCarPutBack();
    });
  }
}

// Switches off collision for each pairing of a body collider with a road or flap collider: two on
// the body and three on the road make six pairs. m_Ignored saves repeating this at later triggers.
// A car without a body collider is not remembered, so it is tried again.
void LoopRoad::IgnoreBody(Car* car) {
  if (!car || m_Ignored.Get() == car || !car->bodyCollider_) return;
  m_Ignored = car;
  for (engine::Collider2D* body : car->bodyCollider_->GetComponents<engine::Collider2D>()) {
    if (road_)
      for (engine::Collider2D* road : road_->GetComponents<engine::Collider2D>())
        engine::Physics2D::IgnoreCollision(body, road, true);
    if (pole_)
      for (engine::Collider2D* flap : pole_->GetComponentsInChildren<engine::Collider2D>(true))
        engine::Physics2D::IgnoreCollision(body, flap, true);
  }
}

// m_PoleState begins as Right, and asking for the current state turns nothing, so the flap has to
// stand in its Right pose from the start.
void LoopRoad::SetPoleState(PoleState state) {
  if (state == m_PoleState) return;
  machine::RotateTo(pole_.Get(), state == PoleState::Right ? 19.0f : 147.0f, 0.3f);
  m_PoleState = state;
}

void LoopRoad::OnTrigger(engine::GameObject* trigger, engine::GameObject* other) {
  Car* car = CarByObject(m_MgrScene, other);
  if (!car || !trigger) return;
  // A car that came after the first frame has its body let through here, before the loop.
  IgnoreBody(car);
  // The pre-enter triggers turn the flap to the side opposite their own, the pole-mode triggers to
  // their own side.
  if (trigger == preEnterTriLeft_.Get()) SetPoleState(PoleState::Right);
  if (trigger == preEnterTriRight_.Get()) SetPoleState(PoleState::Left);
  if (trigger == poleModeTriLeft_.Get()) SetPoleState(PoleState::Left);
  if (trigger == poleModeTriRight_.Get()) SetPoleState(PoleState::Right);
  if (trigger == enterTrigger_.Get()) {
    // The sound plays only on coming from the default mode, so touching the entrance again while
    // clinging does not restart it.
    if (car->GetDriveMode() == Car::DriveMode::Default)
      if (MgrAudio* audio = Mgr::Audio()) audio->Play("big_circle");
    car->SetDriveMode(Car::DriveMode::Agravic);
    SetSuspension(*car, 15);
    m_Holding = true;
  }
  if (trigger == exitTriLeft_.Get() || trigger == exitTriRight_.Get()) HandBack(*car);
}

void LoopRoad::HandBack(Car& car) {
  car.SetDriveMode(Car::DriveMode::Default);
  car.AutoFinger();
  SetSuspension(car, 7);
  m_Holding = false;
}

// Without the m_Holding test, a put-back anywhere on the track would reset the car's drive mode
// and suspension.
void LoopRoad::OnCarPutBack() {
  if (!m_Holding) return;
  if (Car* car = CarOf(m_MgrScene)) HandBack(*car);
  // Needed for the case where no car is found and HandBack did not run.
  m_Holding = false;
}

// All nine object fields are listed as needed.
void RegisterLoopRoad(engine::Registry& r) {
  r.Register<LoopRoad>("LoopRoad")
      .Field("_Pole", &LoopRoad::pole_)
      .Field("_Road", &LoopRoad::road_)
      .Field("_EnterTrigger", &LoopRoad::enterTrigger_)
      .Field("_PoleModeTriLeft", &LoopRoad::poleModeTriLeft_)
      .Field("_PoleModeTriRight", &LoopRoad::poleModeTriRight_)
      .Field("_ExitTriLeft", &LoopRoad::exitTriLeft_)
      .Field("_ExitTriRight", &LoopRoad::exitTriRight_)
      .Field("_PreEnterTriLeft", &LoopRoad::preEnterTriLeft_)
      .Field("_PreEnterTriRight", &LoopRoad::preEnterTriRight_)
      .EnumState("m_PoleState", &LoopRoad::m_PoleState, LoopRoad::kPoleStateNames)
      .Needs({"_Pole", "_Road", "_EnterTrigger", "_PoleModeTriLeft", "_PoleModeTriRight", "_ExitTriLeft",
              "_ExitTriRight", "_PreEnterTriLeft", "_PreEnterTriRight"});
}

}  // namespace game
