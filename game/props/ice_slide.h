// A stretch of ice: a wheel of the car that arrives on it locks the wheels and the car skids
// on over the frictionless ice at the speed it came, out of the child's hands, with sparkles
// flying from under it and a soft skid sounding. Once it has been off the ice for a moment
// the finger drives it again. A glide lasts a few seconds at most: a car that came to rest on
// the ice, or that slides to and fro in an icy hollow, is handed back to the finger there and
// drives over the ice like any road until it has left it, so no car stays on the ice for good.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class ParticleSystem;
struct Collision2D;
}  // namespace engine

namespace game {

class Car;
class Adventure;

class IceSlide final : public engine::Behaviour {
 public:
  // Waiting for a car; Gliding with it; Handed back to the finger while still on the ice.
  enum class State : int32_t { Waiting = 0, Gliding = 1, Handed = 2 };

  // Designer fields (content names `_Friction`, `_Sparkles`, `_LetGo`, `_GlideSeconds`).
  float friction_ = 0;                                // of the ice's own colliders
  engine::WeakRef<engine::ParticleSystem> sparkles_;  // thrown up where the car touches the ice
  float letGo_ = 0.25f;        // seconds off the ice that end a glide (or a car's time handed back)
  float glideSeconds_ = 3.5f;  // the longest glide: then the finger has the car again

  // Run-time state.
  engine::WeakRef<Adventure> m_MgrScene;
  engine::WeakRef<Car> m_Car;  // the car gliding
  State m_State = State::Waiting;
  int m_Glides = 0;        // glides so far
  float m_Gliding = 0;     // seconds of this glide
  float m_OffIce = 0;      // seconds the car has touched no ice
  bool m_Touched = false;  // the car touched the ice in the last physics step

  State GetState() const { return m_State; }
  void SetState(State state);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void OnTouch(const engine::Collision2D& contact, bool first);
  void OnCarPutBack();
};

void RegisterIceSlide(engine::Registry& r);

}  // namespace game
