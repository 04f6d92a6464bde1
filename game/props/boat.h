// A boat that ferries the car over water between two landings while the child steers it
// with a finger held left or right of it. Waiting at a landing it is static and offers one
// boarding trigger, the one at its far end from the shore; the car boarding it starts the
// crossing, and reaching the other landing ends it. When the car is put back at the start,
// the boat lets go of it and sails back empty to its first landing, where the car will
// look for it; nobody steers it on that way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class Collider2D;
struct FingerEvent;
class Registry;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace game {

class MS_Exp;

class Boat final : public engine::Behaviour {
 public:
  enum class State : int32_t { Wait = 0, Move = 1 };
  static inline const engine::EnumNames kStateNames = {{"Wait", 0}, {"Move", 1}};
  enum class DriveState : int32_t { Left = 0, Right = 1, Inertia = 2 };
  static inline const engine::EnumNames kDriveStateNames = {{"Left", 0}, {"Right", 1}, {"Inertia", 2}};

  std::vector<engine::WeakRef<engine::GameObject>> ignores_;  // their colliders the boat passes through
  engine::WeakRef<engine::GameObject> exitTri_;               // trigger on the deck
  engine::WeakRef<engine::GameObject> left_;                  // boarding triggers at the two ends
  engine::WeakRef<engine::GameObject> right_;
  float minX_ = 0;  // world x of the two landings
  float maxX_ = 0;

  engine::WeakRef<MS_Exp> m_MgrScene;
  engine::Transform* m_Transform = nullptr;
  engine::WeakRef<engine::Rigidbody2D> m_CarRig;
  State m_State = State::Wait;
  DriveState m_DriveState = DriveState::Inertia;

  State GetState() const { return m_State; }
  void SetState(State state);
  DriveState GetDriveState() const { return m_DriveState; }
  void SetDriveState(DriveState state) { m_DriveState = state; }

  // The landings in run-time order: a boat authored with them the wrong way round
  // still crosses between them instead of jumping from one to the other every step.
  float LowX() const { return minX_ < maxX_ ? minX_ : maxX_; }
  float HighX() const { return minX_ < maxX_ ? maxX_ : minX_; }
  // What content checks report about the landings ("" when they are sound).
  static std::string CheckLandings(const Boat& boat);

  void OnFingerDown(const engine::FingerEvent& fingerEvent);
  void OnFingerUp(const engine::FingerEvent& fingerEvent);
  // The car stands at the start again.
  void OnCarPutBack();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Sequence IE_Start();
  void OnBoard(engine::Collider2D* other);
  void OnExitStay(engine::Collider2D* other);
  void OnExitLeave(engine::Collider2D* other);
  void Land(float x, bool leftActive);

  int m_DownToken = 0;
  int m_UpToken = 0;
  bool m_Subscribed = false;
  bool m_Recalled = false;  // crossing back to the first landing without the car
};

void RegisterBoat(engine::Registry& r);

}  // namespace game
