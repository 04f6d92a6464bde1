/*
 * Switches the car between its default and its agravic drive mode as it meets a track's triggers.
 * Start finds the scene controller and subscribes the handlers to collider relays; each handler
 * resolves the collider to the car, ignores everything else, and calls Attach or Detach. The track
 * with two exits also remembers that it holds the car, because it must answer an event that
 * carries no collider.
 */
#include "game/props/magnet_track.h"

#include "engine/core/registry.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

namespace magnet {

namespace {

// Only the frequency differs between the modes: 15 on a track, 7 off it. A missing wheel joint is
// skipped.
void Suspend(Car& car, float frequency) {
  for (auto* joint : {car.leftWheelJoint_.Get(), car.rightWheelJoint_.Get()})
    if (joint) joint->SetSuspension({0.7f, frequency, 90});
}

}  // namespace

void Attach(Car& car) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("track_loop", true);
  car.SetDriveMode(Car::DriveMode::Agravic);
  Suspend(car, 15);
}

// Undoes Attach step by step. AutoFinger must come last, so that the car already has its default
// mode and suspension when the fingers are read again.
void Detach(Car& car, bool handOver) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Stop("track_loop");
  car.SetDriveMode(Car::DriveMode::Default);
  Suspend(car, 7);
  if (handOver) car.AutoFinger();
}

}  // namespace magnet

namespace {

template <typename T>
void OnTrigger(T* owner, engine::GameObject* go, bool enter, void (T::*handler)(engine::Collider2D*)) {
  // The relay can sit on another object, such as an exit trigger, so it may outlive the owner.
  // Through the weak reference a late call then does nothing.
  engine::WeakRef<T> self = owner;
  auto call = [self, handler](engine::GameObject*, engine::Collider2D* other) {
    if (T* t = self.Get()) (t->*handler)(other);
  };
  Collider2DEvent* relay = Collider2DEvent::Get(go);
  if (enter) relay->Event_TriggerEnter2D.Subscribe(call);
  else relay->Event_TriggerExit2D.Subscribe(call);
}

}  // namespace

void MagnetTrack::Start() {
  m_MgrScene = Adventure();
  OnTrigger(this, gameObject(), true, &MagnetTrack::OnEnter);
  OnTrigger(this, gameObject(), false, &MagnetTrack::OnLeave);
  if (exitTri_) OnTrigger(this, exitTri_.Get(), true, &MagnetTrack::OnExit);
}

void MagnetTrack::OnEnter(engine::Collider2D* other) {
  if (Car* car = CarByCollider(m_MgrScene, other)) magnet::Attach(*car);
}

void MagnetTrack::OnLeave(engine::Collider2D* other) {
  // A car that passes the exit trigger and then leaves the area is detached twice; the second call
  // only sets the same values again.
  if (Car* car = CarByCollider(m_MgrScene, other)) magnet::Detach(*car, false);
}

void MagnetTrack::OnExit(engine::Collider2D* other) {
  if (Car* car = CarByCollider(m_MgrScene, other)) magnet::Detach(*car, true);
}

void MagnetTrackTwoExits::Start() {
  m_MgrScene = Adventure();
  OnTrigger(this, gameObject(), true, &MagnetTrackTwoExits::OnEnter);
  if (exitTri_) OnTrigger(this, exitTri_.Get(), true, &MagnetTrackTwoExits::OnExit);
  if (exitTri2_) OnTrigger(this, exitTri2_.Get(), true, &MagnetTrackTwoExits::OnExit);
  engine::WeakRef<MagnetTrackTwoExits> self = this;
  if (MS_Exp* exp = m_MgrScene.Get())
    exp->Event_CarPutBack.Subscribe([self] {
      if (MagnetTrackTwoExits* track = self.Get()) track->OnCarPutBack();
    });
}

void MagnetTrackTwoExits::OnEnter(engine::Collider2D* other) {
  Car* car = CarByCollider(m_MgrScene, other);
  if (!car) return;
  magnet::Attach(*car);
  m_Holding = true;
}

void MagnetTrackTwoExits::OnExit(engine::Collider2D* other) {
  Car* car = CarByCollider(m_MgrScene, other);
  if (!car) return;
  magnet::Detach(*car, true);
  m_Holding = false;
}

void MagnetTrackTwoExits::OnCarPutBack() {
  // The put-back event reaches every track of this kind. Without this test, a track the car never
  // touched would detach it too.
  if (!m_Holding) return;
  m_Holding = false;
  if (Car* car = CarOf(m_MgrScene)) magnet::Detach(*car, true);
}

void RegisterMagnetTrack(engine::Registry& r) {
  r.Register<MagnetTrack>("MagnetTrack")
      .Field("_ExitTri", &MagnetTrack::exitTri_)
      .Needs({"_ExitTri"})
      .State("m_MgrScene", [](const MagnetTrack& p) { return engine::ObjectOf(p.m_MgrScene); });
}

void RegisterMagnetTrackTwoExits(engine::Registry& r) {
  r.Register<MagnetTrackTwoExits>("MagnetTrackTwoExits")
      .Field("_ExitTri", &MagnetTrackTwoExits::exitTri_)
      .Field("_ExitTri2", &MagnetTrackTwoExits::exitTri2_)
      .Needs({"_ExitTri", "_ExitTri2"})
      .State("m_MgrScene", [](const MagnetTrackTwoExits& p) { return engine::ObjectOf(p.m_MgrScene); });
}

}  // namespace game
