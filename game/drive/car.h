// The car the child drives through an adventure: one finger drives it forward, back
// or makes it jump. Props ask it through its own methods, which change its control, mode and
// drive states (each in one place) and push its body; they never reach the body themselves.
// It dresses itself from the current car record on its first frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/physics/physics_types.h"

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class HingeJoint2D;
class Registry;
class Rigidbody2D;
class WheelJoint2D;
struct FingerEvent;
}  // namespace engine

namespace game {

class CarData;

class Car final : public engine::Behaviour {
 public:
  enum class ControlState : int32_t { PlayerControl = 0, SystemControl = 1, LostControl = 2 };
  static inline const engine::EnumNames kControlStateNames = {
      {"PlayerControl", 0}, {"SystemControl", 1}, {"LostControl", 2}};
  enum class DriveMode : int32_t { Default = 0, Agravic = 1 };
  static inline const engine::EnumNames kDriveModeNames = {{"Default", 0}, {"Agravic", 1}};
  enum class DriveState : int32_t { Forward = 0, Back = 1, Brake = 2, Jump = 3, Inertia = 4, Arrived = 5, PreArrived = 6 };
  static inline const engine::EnumNames kDriveStateNames = {
      {"Forward", 0}, {"Back", 1}, {"Brake", 2}, {"Jump", 3}, {"Inertia", 4}, {"Arrived", 5}, {"PreArrived", 6}};

  // Pieces of the car, set in its template; the wheels and the roof light are
  // replaced on the first frame by the record's.
  std::vector<std::shared_ptr<engine::Prefab>> wheelPrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> topLightPrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> rocketPrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> smokePrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> propPrefabs_;
  std::shared_ptr<engine::Prefab> dinoPrefab_;
  engine::WeakRef<engine::GameObject> terrainDetection_;
  engine::WeakRef<engine::GameObject> leftWheel_;
  engine::WeakRef<engine::GameObject> rightWheel_;
  engine::WeakRef<engine::WheelJoint2D> leftWheelJoint_;
  engine::WeakRef<engine::WheelJoint2D> rightWheelJoint_;
  engine::WeakRef<engine::HingeJoint2D> leftWheelSpring_;
  engine::WeakRef<engine::HingeJoint2D> rightWheelSpring_;
  engine::WeakRef<engine::GameObject> topLight_;
  engine::WeakRef<engine::GameObject> topLightPos_;  // mount point of the roof light
  engine::WeakRef<engine::GameObject> gCenter_;      // its local position is the centre of mass
  engine::WeakRef<engine::GameObject> body_;         // sprite of the painted body
  engine::WeakRef<engine::GameObject> bodyCollider_;
  engine::WeakRef<engine::GameObject> rocker_;       // the driver's seat
  engine::WeakRef<engine::GameObject> flame_;       // the booster flame

  // Run-time state.
  bool m_TouchCollider = true;  // a wheel touches something
  engine::Vec2 m_AgravicForce;  // own axes
  engine::Vec2 m_AgravicDirection{1, 0};
  engine::WeakRef<engine::Animator> m_DinoAnim;
  engine::Vec2 m_DinoPos{-3.54f, -1.58f};
  float m_StopTime = 0;  // last time a finger was on the screen
  engine::WeakRef<engine::AudioSource> m_EngineLoop;
  float m_ForwardSpeed = 15;
  float m_BackSpeed = -15;
  float m_CurrentSpeed = 0;  // written only by speed fades
  float m_SurpriseTime = -5;
  float m_HappyTime = -5;
  engine::SequenceId flameRun_;
  float TerrainDetectionTime = 0;
  // A finger that went down on scenery answering touches (-1: none), and when.
  int m_SceneryFinger = -1;
  float m_SceneryFingerTime = 0;
  // Seconds a finger rests on such scenery before it drives the car after all.
  static constexpr float kHoldToDrive = 0.3f;

  ControlState GetControlState() const { return m_ControlState; }
  // A carrier or a machine takes the car: it brakes, no finger drives it, and it rides along
  // as the carrier's child (when a carrier is given).
  void TakeOver(engine::GameObject* carrier);
  // Back under the fingers (still braking until a finger goes down); `carrier` lets go of it
  // (whatever holds it, when null), and a car carried off by something else since keeps its parent.
  void HandBack(engine::GameObject* carrier);
  DriveMode GetDriveMode() const { return m_DriveMode; }
  void SetDriveMode(DriveMode mode);
  DriveState GetDriveState() const { return m_DriveState; }
  // Refused unless under player control in the default mode; Arrived is final and
  // PreArrived gives way only to Arrived.
  void SetDriveState(DriveState state);

  // The body's velocity, and a push on it (in world axes, or in the car's own).
  engine::Vec2 Velocity() const;
  void Push(engine::Vec2 force, engine::ForceMode2D mode = engine::ForceMode2D::Force);
  void PushAlongOwnAxes(engine::Vec2 force);
  // The body and both wheels move at least this fast along each axis (a pad throwing the car).
  void LaunchAtLeast(engine::Vec2 velocity);
  bool HasBody() const;
  // The rigid body of the left (0) or right (1) wheel, or null before the car is dressed.
  engine::Rigidbody2D* WheelBody(int side) const;

  // Re-reads the fingers on the screen after a prop hands the car back.
  void AutoFinger();
  // Boosts in the car's own forward direction.
  void AccForce(float ratio);
  void AccImpulse(float ratio);
  // Collisions between `collider` and every collider of the car off or on again.
  void IgnoreCollider(engine::Collider2D* collider, bool ignore);
  // Hanging from a bubble's spring joint and let go again.
  void Follow(engine::GameObject* target);
  void StopFollow(engine::GameObject* target);
  // Driver reactions.
  void Happy();
  void Surprise();
  void Laugh();
  void Wind();
  void InitCarData();
  // Upright and a kick upwards.
  void CheckPos();

  void OnFingerDown(const engine::FingerEvent& fingerEvent);
  void OnFingerUp(const engine::FingerEvent& fingerEvent);
  // Forward or back by where a finger is on the screen, seen from the car.
  void DriveTowards(engine::Vec2 screen);
  // Engine loop volume by speed.
  void AudioListener();
  // Back to the start point, upright, velocities kept; the scene controller then tells the props.
  void ResetPos();
  // Stood still and upright at `at`, driven again by the fingers on the screen; the scene
  // controller then tells the props, as for a car put back at the start.
  void PutBack(engine::Vec3 at);
  // Wakes the body and both wheels (a sleeping body that is moved stays where it is put).
  void WakeUp();
  void FadeSpeed(float from, float to, float time);
  void ChangeSpeed(float value) { m_CurrentSpeed = value; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void Start() override;
  void FixedUpdate() override;

 private:
  bool IsOwnPart(const engine::GameObject* o) const;
  void HeldOnScenery();
  void InitAgravicForce();
  void OnLandListener();
  void InitDino();
  void LockWheels(bool lock);
  void SetGravity(float scale);
  void CancelFades();
  float Speed() const;
  // Carries out one drive state; false when the state must not be stored.
  bool Enter(DriveState state, DriveState previous);
  void BrakeEffects();
  void DefaultDrive();
  void AgravicDrive();
  void CheckRot();
  void OnWheelCollisionEnter(engine::GameObject* other);
  void PutOnWheel(const CarData& car, bool left);
  engine::GameObject* AddDecoration(const std::vector<std::shared_ptr<engine::Prefab>>& prefabs, int32_t id,
                                    const char* kind);
  void SetBodyPicture(const CarData& car);
  engine::Sequence IE_Flame();

  std::array<engine::WeakRef<engine::Rigidbody2D>, 2> m_Wheels;  // left, right
  engine::WeakRef<engine::Rigidbody2D> m_Rigidbody;
  engine::Transform* m_Transform = nullptr;
  ControlState m_ControlState = ControlState::PlayerControl;
  DriveMode m_DriveMode = DriveMode::Default;
  DriveState m_DriveState = DriveState::Inertia;
  int m_DownToken = 0;
  int m_UpToken = 0;
  bool m_Subscribed = false;
};

void RegisterCar(engine::Registry& r);

}  // namespace game
