/*
 * Turns finger events into drive-state requests, and drive states into speed fades, wheel locks,
 * sounds and driver animation. SetDriveState filters a request and passes it to Enter, whose fades
 * write m_CurrentSpeed over time. FixedUpdate hands that speed to the wheels in the default mode,
 * or pushes the body with forces in the agravic one. Locked wheels also switch the default drive
 * off, until Forward, Back, PreArrived or the agravic mode unlocks them.
 */
#include "game/drive/car.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_system.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/adventure.h"
#include "game/records/mgr_data.h"

namespace game {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Now() { return static_cast<float>(engine::GameTime().time); }

}  // namespace

void Car::Awake() {
  m_Rigidbody = gameObject()->GetComponent<engine::Rigidbody2D>();
  m_Transform = &transform();
  engine::UISystem::Get();  // its hit test tells a tap on the car from a tap beside it
}

void Car::OnEnable() {
  if (m_Subscribed) return;
  m_DownToken = engine::Gestures::fingerDown().Subscribe([this](const engine::FingerEvent& e) { OnFingerDown(e); });
  m_UpToken = engine::Gestures::fingerUp().Subscribe([this](const engine::FingerEvent& e) { OnFingerUp(e); });
  m_Subscribed = true;
}

// OnDestroy calls this too, and the flag makes a second call do nothing. The handlers hold a bare
// pointer to the car, so they must be gone before it is.
void Car::OnDisable() {
  if (!m_Subscribed) return;
  engine::Gestures::fingerDown().Unsubscribe(m_DownToken);
  engine::Gestures::fingerUp().Unsubscribe(m_UpToken);
  m_Subscribed = false;
}

void Car::Start() {
  if (engine::Rigidbody2D* body = m_Rigidbody.Get(); body && gCenter_) {
    // The local position is used as a point in body space, which holds while the marker is a
    // direct child of the car.
    engine::Vec3 c = gCenter_->transform().localPosition();
    body->SetCenterOfMass({c.x, c.y});
  }
  m_StopTime = Now();
  InitAgravicForce();
  InitCarData();
  OnLandListener();
  InitDino();
  if (MgrAudio* audio = Mgr::Audio()) m_EngineLoop = audio->Play("engine_loop_low", true, 0, 1);
}

// Splits a pull of 40 per unit of mass along the car's own axes for a slope of incline_ degrees.
// With mass 10, a level road gives (0, -400) and a 30 degree slope about (-200, -346).
// AgravicDrive applies it in place of the gravity that SetDriveMode turns off. It is worked out
// once, so a later change of mass does not reach it.
void Car::InitAgravicForce() {
  const float theta = (Mgr::Data() ? Mgr::Data()->incline_ : 0.0f) * 3.1415927f / 180.0f;
  const float m = m_Rigidbody ? m_Rigidbody->mass() : 0.0f;
  m_AgravicForce = {-40 * m * std::sin(theta), -40 * m * std::cos(theta)};
}

float Car::Speed() const { return m_Rigidbody ? m_Rigidbody->velocity().Length() : 0.0f; }

void Car::LockWheels(bool lock) {
  for (auto& wheel : m_Wheels)
    if (wheel) wheel->SetFreezeRotation(lock);
}

void Car::SetGravity(float scale) {
  for (auto& wheel : m_Wheels)
    if (wheel) wheel->SetGravityScale(scale);
  if (m_Rigidbody) m_Rigidbody->SetGravityScale(scale);
}

void Car::CancelFades() { engine::Tweens::Kill(gameObject()); }

void Car::FadeSpeed(float from, float to, float time) {
  engine::WeakRef<Car> self = this;
  engine::Tweens::Value(gameObject(), from, to, time, [self](float value) {
    if (Car* car = self.Get()) car->ChangeSpeed(value);
  }).SetEase(engine::Ease::Linear);
}

// ---------------------------------------------------------------- states

void Car::SetDriveMode(DriveMode mode) {
  if (mode == m_DriveMode) return;
  if (mode == DriveMode::Agravic) {
    const float vx = m_Rigidbody ? m_Rigidbody->velocity().x : 0.0f;
    // A car with no horizontal speed keeps the direction it had last.
    if (vx > 0) m_AgravicDirection = {1, 0};
    else if (vx < 0) m_AgravicDirection = {-1, 0};
    LockWheels(false);
    SetGravity(0);
    CancelFades();
    // AgravicDrive does not read this speed; DefaultDrive picks it up when the mode changes back.
    // The sign is kept, so -4 fades to -15, and 0 counts as forward.
    FadeSpeed(m_CurrentSpeed, (m_CurrentSpeed < 0 ? -1.0f : 1.0f) * 15, 1);
    if (m_DinoAnim) m_DinoAnim->SetBool("IsDriving", true);
  } else {
    SetGravity(1);
  }
  m_DriveMode = mode;
}

void Car::SetDriveState(DriveState state) {
  if (m_ControlState != ControlState::PlayerControl || m_DriveMode == DriveMode::Agravic) return;
  // Dropping a repeated state keeps its running fade from starting over.
  if (state == m_DriveState || m_DriveState == DriveState::Arrived) return;
  if (m_DriveState == DriveState::PreArrived && state != DriveState::Arrived) return;
  // The old fade must stop before Enter starts another, since both would write m_CurrentSpeed.
  CancelFades();
  const DriveState previous = m_DriveState;
  // Enter may itself call SetDriveState and store another state. It then returns false, so that
  // the refused state does not overwrite the stored one.
  if (Enter(state, previous)) m_DriveState = state;
}

void Car::BrakeEffects() {
  if (m_TouchCollider) {
    if (MgrAudio* audio = Mgr::Audio()) {
      audio->DestroyAudio("engine_start", 0);
      if (engine::AudioSource* brake = audio->MultPlay("digger_brakes")) {
        const float s = Speed();
        // At speed 4 the volume is 0.4 and the pitch 0.9; the pitch is full from 5 on and the
        // volume from 10 on.
        brake->SetVolume(Clamp01(std::fabs(s * 0.1f)));
        brake->SetPitch(Clamp01(std::fabs(s * 0.1f + 0.5f)));
      }
    }
  }
  if (m_DinoAnim) m_DinoAnim->SetBool("IsDriving", false);
  Surprise();
  // DefaultDrive looks at this lock and stops setting wheel speeds, so the brake holds whatever
  // m_CurrentSpeed still says.
  LockWheels(true);
}

bool Car::Enter(DriveState state, DriveState previous) {
  engine::Animator* dino = m_DinoAnim.Get();
  const float vx = m_Rigidbody ? m_Rigidbody->velocity().x : 0.0f;
  switch (state) {
    case DriveState::Forward:
    case DriveState::Back: {
      const bool forward = state == DriveState::Forward;
      if (dino) dino->SetBool("IsDriving", true);
      LockWheels(false);
      const DriveState opposite = forward ? DriveState::Back : DriveState::Forward;
      const bool rollingAway = forward ? vx < -1 : vx > 1;
      // A car rolling the other way brakes first. Asked for Forward out of Inertia at vx -3, it
      // stores Brake and refuses Forward; the next Forward request finds Brake as the previous
      // state, skips this test and drives off.
      if ((previous == opposite || previous == DriveState::Inertia) && rollingAway) {
        SetDriveState(DriveState::Brake);
        return false;
      }
      // The start sound belongs to pulling away from near rest, not to a change of state at speed.
      if (Speed() < 2)
        if (MgrAudio* audio = Mgr::Audio()) audio->Play("engine_start");
      // Fading from 3 rather than 0 makes the car pull at once. A car already rolling faster is
      // not slowed by it, as DefaultDrive leaves such wheels alone.
      FadeSpeed(forward ? 3.0f : -3.0f, forward ? m_ForwardSpeed : m_BackSpeed, 1.5f);
      return true;
    }
    case DriveState::Brake:
      BrakeEffects();
      return true;
    case DriveState::Jump:
      // No jumping in mid-air: the refusal leaves the stored state as it was.
      if (!m_TouchCollider) return false;
      Surprise();
      // The force is relative, so a tilted car jumps along its own up axis.
      if (m_Rigidbody) m_Rigidbody->AddRelativeForce({0, 1500000}, engine::ForceMode2D::Force);
      return true;
    case DriveState::Inertia:
      if (dino) dino->SetBool("IsDriving", false);
      // As the speed sinks below that of the wheels, DefaultDrive stops writing to them and the
      // car rolls out by itself.
      FadeSpeed(m_CurrentSpeed, 0, 1);
      return true;
    case DriveState::Arrived: {
      BrakeEffects();
      if (MgrAudio* audio = Mgr::Audio()) audio->Play("engine_stop");
      // The delayed call lives on the root and can outlast the car, hence the weak reference.
      engine::WeakRef<Car> self = this;
      if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(1, [self] {
          if (Car* car = self.Get()) car->Laugh();
        });
      return true;
    }
    case DriveState::PreArrived:
      if (dino) dino->SetBool("IsDriving", true);
      LockWheels(false);
      // From this state only Arrived is accepted, so finger requests no longer change the state on
      // the way to the finish.
      FadeSpeed(3, m_ForwardSpeed, 1.5f);
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- fingers

bool Car::IsOwnPart(const engine::GameObject* o) const {
  // Null is ruled out first, because it would equal the reference of a wheel that is gone.
  return o && (o == gameObject() || o == leftWheel_.Get() || o == rightWheel_.Get());
}

void Car::OnFingerDown(const engine::FingerEvent& fingerEvent) {
  if (auto hit = engine::UISystem::Get().Raycast(fingerEvent.position)) {
    engine::GameObject* under = hit->object;
    if (IsOwnPart(under)) {
      SetDriveState(DriveState::Jump);
      return;
    }
    // A finger on something that answers touches of its own (a coin, a cloud, a button) is
    // that thing's; only when it stays down does it drive after all.
    if (under && under->GetComponent<engine::UIEventHandler>()) {
      // Nothing is decided yet: HeldOnScenery drives if the finger stays down, and OnFingerUp
      // forgets it if it lifts sooner.
      m_SceneryFinger = fingerEvent.finger;
      m_SceneryFingerTime = Now();
      return;
    }
  }
  DriveTowards(fingerEvent.position);
}

void Car::DriveTowards(engine::Vec2 screen) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // The car's distance from the camera puts the converted point in the car's own plane, where the
  // two x values can be compared.
  const float depth = std::fabs(m_Transform->position().z - camera->transform().position().z);
  const float x = camera->ScreenToWorldPoint({screen.x, screen.y, depth}).x;
  const float carX = m_Transform->position().x;
  if (x < carX) SetDriveState(DriveState::Back);
  if (x > carX) SetDriveState(DriveState::Forward);
}

void Car::OnFingerUp(const engine::FingerEvent& fingerEvent) {
  if (fingerEvent.finger == m_SceneryFinger) {
    m_SceneryFinger = -1;  // a tap on the scenery leaves the car as it was
    return;
  }
  SetDriveState(DriveState::Inertia);
}

void Car::HeldOnScenery() {
  if (m_SceneryFinger < 0) return;
  const auto& fingers = engine::Gestures::fingers();
  auto it = std::find_if(fingers.begin(), fingers.end(), [&](const engine::Finger& f) { return f.index == m_SceneryFinger; });
  // The finger is gone from the list, so there is nothing left to wait for.
  if (it == fingers.end()) {
    m_SceneryFinger = -1;
    return;
  }
  if (Now() - m_SceneryFingerTime < kHoldToDrive) return;
  // Cleared before driving, so that lifting this finger later counts as the end of a drive and
  // asks for Inertia. The finger's present position decides the direction, not the one where it
  // went down.
  m_SceneryFinger = -1;
  DriveTowards(it->position);
}

void Car::AutoFinger() {
  const auto& fingers = engine::Gestures::fingers();
  if (fingers.empty()) {
    SetDriveState(DriveState::Inertia);
    FadeSpeed(m_CurrentSpeed, 0, 1.5f);
    return;
  }
  const float half = static_cast<float>(engine::Screen::width()) / 2;
  // Here the middle of the screen divides back from forward, unlike DriveTowards, which measures
  // from the car. A finger exactly on the middle changes nothing.
  if (fingers.front().position.x < half) SetDriveState(DriveState::Back);
  else if (fingers.front().position.x > half) SetDriveState(DriveState::Forward);
}

// ---------------------------------------------------------------- physics step

void Car::FixedUpdate() {
  if (TerrainDetectionTime > 3) {
    // Reset before the call, because ResetPos returns early without a start point and would
    // otherwise log its warning on every physics step.
    TerrainDetectionTime = 0;
    ResetPos();
  }
  // LostControl still runs the drive step; only SystemControl leaves the motion to whatever took
  // the car.
  if (m_ControlState != ControlState::SystemControl) {
    if (m_DriveMode == DriveMode::Default) DefaultDrive();
    else AgravicDrive();
  }
  HeldOnScenery();
  AudioListener();
  if (engine::Gestures::fingerCount() > 0) m_StopTime = Now();
  if (Speed() > 20) Wind();
}

void Car::AudioListener() {
  engine::AudioSource* loop = m_EngineLoop.Get();
  if (!loop) return;
  if (m_DriveState == DriveState::Arrived) {
    loop->SetVolume(0);
    return;
  }
  const float s = Speed();
  // Below speed 1 the engine idles at 0.3; speed 5 gives 0.65, and from 10 on it is at full
  // volume.
  loop->SetVolume(s < 1 ? 0.3f : Clamp01(s * 0.07f + 0.3f));
}

// Turns the car back towards upright, with a torque that opposes the tilt and grows with it.
// Angles come as 0 to 360 and are made signed first: 350 becomes -10 and needs no help, while 300
// becomes -60 and gets a torque of 120000 on the ground or 60000 in the air. On the ground it acts
// only beyond 50 degrees, so ordinary slopes do not set it off; in the air 15 is enough.
void Car::CheckRot() {
  engine::Rigidbody2D* body = m_Rigidbody.Get();
  if (!body) return;
  float a = m_Transform->eulerAngles().z;
  if (a > 180) a -= 360;
  if (a > 70 || a < -70) body->AddTorque(a * -3000);
  else if (m_TouchCollider) {
    if (a > 50 || a < -50) body->AddTorque(a * -2000);
  } else if (a > 15 || a < -15) {
    body->AddTorque(a * -1000);
  }
}

void Car::DefaultDrive() {
  CheckRot();
  engine::Rigidbody2D* left = m_Wheels[0].Get();
  engine::Rigidbody2D* body = m_Rigidbody.Get();
  // The left wheel speaks for both, as LockWheels sets them together.
  if (!left || !body || left->freezeRotation()) return;
  // Only the size of the speed counts: wheels rolling at 10 are left alone while m_CurrentSpeed is
  // 3, so the drive speeds the car up but does not hold it back.
  if (std::fabs(left->velocity().x) > std::fabs(m_CurrentSpeed)) return;
  // Passing on the body's vertical speed keeps the drive from stopping a fall or a jump.
  const float vy = body->velocity().y;
  for (auto& wheel : m_Wheels)
    if (wheel) wheel->SetVelocity({m_CurrentSpeed, vy});
}

void Car::AgravicDrive() {
  engine::Rigidbody2D* body = m_Rigidbody.Get();
  if (!body) return;
  // Scaled by mass, so heavy and light bodies gain speed alike. The push ends at speed 15, but the
  // pull below goes on at any speed.
  if (Speed() < 15) body->AddRelativeForce(m_AgravicDirection * (body->mass() * 10));
  body->AddRelativeForce(m_AgravicForce);
}

void Car::ResetPos() {
  Adventure* adventure = CurrentAdventure();
  engine::GameObject* start = adventure ? adventure->GetStartPoint() : nullptr;
  if (!start) {
    engine::Log::Warning("The car is stuck but the scene has no start point to put it back at.");
    return;
  }
  m_Transform->SetPosition(start->transform().position());
  m_Transform->SetRotation(engine::Quat{});
  WakeUp();
  // Told last, so that listeners find the car already at the start point.
  adventure->CarPutBack();
}

void Car::PutBack(engine::Vec3 at) {
  // Whatever carried it lets it go: a carrier's move must not take it away again.
  if (m_Transform->parent()) m_Transform->SetParent(nullptr, true);
  m_Transform->SetPosition(at);
  m_Transform->SetRotation(engine::Quat{});
  if (engine::Rigidbody2D* body = m_Rigidbody.Get()) {
    // Unlike ResetPos, this takes away all motion, on the wheels too, or they would drag the body
    // along.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  for (auto& wheel : m_Wheels)
    if (wheel) {
      wheel->SetVelocity({0, 0});
      wheel->SetAngularVelocity(0);
    }
  // Time counted at the old place must not carry over, or the next physics step could send the car
  // on to the start point.
  TerrainDetectionTime = 0;
  WakeUp();
  if (Adventure* adventure = CurrentAdventure()) adventure->CarPutBack();
  AutoFinger();
}

void Car::WakeUp() {
  // A car that lay still long enough sleeps, and a sleeping body put elsewhere would hang there.
  if (m_Rigidbody) m_Rigidbody->WakeUp();
  for (auto& wheel : m_Wheels)
    if (wheel) wheel->WakeUp();
}

void Car::CheckPos() {
  m_Transform->SetRotation(engine::Quat{});
  if (m_Rigidbody) {
    // Made upright before the kick, because the force is relative: body and world axes then agree,
    // and the body gets an impulse of (600, 6000), each wheel (200, 2000).
    m_Rigidbody->SetRotation(0);
    m_Rigidbody->AddRelativeForce(engine::Vec2{0.1f, 1} * 6000, engine::ForceMode2D::Impulse);
  }
  for (auto& wheel : m_Wheels)
    if (wheel) wheel->AddForce(engine::Vec2{0.1f, 1} * 2000, engine::ForceMode2D::Impulse);
}

// Raises each axis on its own and never lowers one: a body at (12, -3) asked for (5, 20) ends at
// (12, 20). The comparison is signed, so a body moving at x -8 is turned round to 5. Body and
// wheels are treated alike, so that their joints do not eat up the throw.
void Car::LaunchAtLeast(engine::Vec2 velocity) {
  for (engine::Rigidbody2D* body : {m_Rigidbody.Get(), m_Wheels[0].Get(), m_Wheels[1].Get()}) {
    if (!body) continue;
    const engine::Vec2 v = body->velocity();
    body->SetVelocity({std::max(v.x, velocity.x), std::max(v.y, velocity.y)});
    body->WakeUp();
  }
}

void RegisterCar(engine::Registry& r) {
  using C = Car;
  r.Register<C>("Car")
      .Field("_WheelPrefabs", &C::wheelPrefabs_)
      .Field("_TopLightPrefabs", &C::topLightPrefabs_)
      .Field("_RocketPrefabs", &C::rocketPrefabs_)
      .Field("_SmokePrefabs", &C::smokePrefabs_)
      .Field("_PropPrefabs", &C::propPrefabs_)
      .Field("_DinoPrefab", &C::dinoPrefab_)
      .Field("_TerrainDetection", &C::terrainDetection_)
      .Field("_LeftWheel", &C::leftWheel_)
      .Field("_RightWheel", &C::rightWheel_)
      .Field("_LeftWheelJoint", &C::leftWheelJoint_)
      .Field("_RightWheelJoint", &C::rightWheelJoint_)
      .Field("_LeftWheelSpring", &C::leftWheelSpring_)
      .Field("_RightWheelSpring", &C::rightWheelSpring_)
      .Field("_TopLight", &C::topLight_)
      .Field("_TopLightPos", &C::topLightPos_)
      .Field("_GCenter", &C::gCenter_)
      .Field("_Body", &C::body_)
      .Field("_BodyCollider", &C::bodyCollider_)
      .Field("_Rocker", &C::rocker_)
      .Field("_HuoYan", &C::flame_)
      .State("m_Wheels", [](const C& c) {
        // Reports the wheels as objects rather than bodies, left first; a missing wheel gives
        // null, so the list keeps two entries.
        return std::vector<engine::WeakRef<engine::GameObject>>{
            c.WheelBody(0) ? c.WheelBody(0)->gameObject() : nullptr, c.WheelBody(1) ? c.WheelBody(1)->gameObject() : nullptr};
      })
      .State("m_TouchCollider", &C::m_TouchCollider)
      .State("m_AgravicForce", &C::m_AgravicForce)
      .State("m_AgravicDirection", &C::m_AgravicDirection)
      .State("m_DinoPos", &C::m_DinoPos)
      .State("m_StopTime", &C::m_StopTime)
      .State("m_ForwardSpeed", &C::m_ForwardSpeed)
      .State("m_BackSpeed", &C::m_BackSpeed)
      .State("m_CurrentSpeed", &C::m_CurrentSpeed)
      .EnumState("m_ControlState", &C::GetControlState, C::kControlStateNames)
      .EnumState("m_DriveMode", &C::GetDriveMode, C::kDriveModeNames)
      .EnumState("m_DriveState", &C::GetDriveState, C::kDriveStateNames)
      .State("m_SurpriseTime", &C::m_SurpriseTime)
      .State("m_HappyTime", &C::m_HappyTime)
      .State("m_HuoJian", [](const C& c) { return static_cast<bool>(c.flameRun_); })
      .State("TerrainDetectionTime", &C::TerrainDetectionTime)
      .State("m_SceneryFinger", &C::m_SceneryFinger);
}

}  // namespace game
