// A stretch of ice: a wheel of the car that touches it locks the wheels and the car skids on
// over the frictionless ice at the speed it came, out of the child's hands, with sparkles
// flying from under it and a soft skid sounding. Once it has been off the ice for a moment
// the finger drives it again; a car that comes to rest on the ice gets the finger back after
// a while too (it drives off as on any road), so no car stays on the ice for good.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
struct Collision2D;
}  // namespace engine

namespace game {

class Car;
class MS_Exp;

class IceSlide final : public engine::Behaviour {
 public:
  enum class State : int32_t { Waiting = 0, Gliding = 1 };

  // Designer fields (content names `_Friction`, `_Sparkles`, `_LetGo`, `_RestSeconds`).
  float friction = 0;                                // of the ice's own colliders
  engine::WeakRef<engine::ParticleSystem> sparkles;  // thrown up where the car touches the ice
  float letGo = 0.25f;       // seconds off the ice before the finger drives the car again
  float restSeconds = 1.5f;  // seconds at rest on the ice before the finger gets the car back

  // Run-time state.
  engine::WeakRef<MS_Exp> m_MgrScene;
  engine::WeakRef<Car> m_Car;  // the car gliding
  State m_State = State::Waiting;
  float m_OffIce = 0;   // seconds the gliding car has touched no ice
  float m_AtRest = 0;   // seconds it has been nearly still
  bool m_Touched = false;  // the car touched the ice in the last physics step

  static constexpr float kRestSpeed = 0.5f;  // world units per second that count as at rest

  State GetState() const { return m_State; }
  void SetState(State state);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void OnTouch(const engine::Collision2D& contact, bool first);
  void Release();
};

}  // namespace game
