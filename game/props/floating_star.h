// A star that floats in the air, drifting slowly round the place where it was put. A bump
// (the car, a wheel, anything that moves) or a tap sets it twinkling: its glow lights up and pulses,
// it spins off with the push and chimes, and then it drifts back home.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FloatingStar final : public engine::Behaviour {
 public:
  enum class State : int32_t { Drifting = 0, Twinkling = 1 };

  float drift_ = 0.4f;        // "_Drift": radius of its slow round drift, world units
  float twinkleTime_ = 1.2f;  // "_TwinkleTime": seconds a bump keeps it twinkling
  engine::WeakRef<engine::SpriteRenderer> glow_;  // "_Glow": the halo lit while it twinkles

  State m_State = State::Drifting;
  engine::Vec3 m_Home;
  float m_Phase = 0;         // where on its drift it starts, radians
  float m_TwinkleLeft = 0;   // seconds
  int m_Twinkles = 0;        // bumps that set it twinkling
  engine::WeakRef<engine::Rigidbody2D> m_Body;

  State GetState() const { return m_State; }
  void SetState(State state);
  // Where it drifts towards at game time `t`: a slow loop round its home.
  engine::Vec2 DriftPoint(double t) const;
  // "" or why the star cannot float: it needs a weightless dynamic body of its own.
  std::string Fault() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

};

void RegisterFloatingStar(engine::Registry& r);

}  // namespace game
