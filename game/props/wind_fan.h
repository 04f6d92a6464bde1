// A big friendly fan. It starts when the car comes into its wind and pushes whatever is
// there (the car and its wheels, balloons, stars) along the wind, all alike for their
// weight, as real wind does: hardest on what stands still, less the faster a thing goes with
// it, not at all on what already goes as fast as the wind, and no harder on what goes
// against it than on what stands. Once the car has left the wind, the fan slows down over
// `calmTime` and stops. Its blades turn and its gusts stream out as fast as it blows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/props/bodies_inside.h"

namespace engine {
class Registry;
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class Adventure;

class WindFan final : public engine::Behaviour {
 public:
  enum class State : int32_t { Still = 0, Blowing = 1, Calming = 2 };

  // "_Wind": the trigger box the wind fills; it blows along the box's right axis.
  engine::WeakRef<engine::GameObject> wind_;
  engine::WeakRef<engine::GameObject> blades_;               // "_Blades": turned as it blows
  std::vector<engine::WeakRef<engine::GameObject>> gusts_;  // "_Gusts": streaks carried along the wind
  float force_ = 20;     // "_Force": the push at full blow on a thing at rest, per unit of mass (gravity pulls 9.81)
  float speed_ = 12;     // "_Speed": world units per second of the wind, which nothing is pushed past
  float calmTime_ = 2;   // "_CalmTime": seconds from full blow to still once the car has gone

  State m_State = State::Still;
  float m_Power = 0;  // 0 still to 1 full blow
  int m_CarColliders = 0;
  BodiesInside m_Inside;
  engine::WeakRef<Adventure> m_MgrScene;

  static constexpr float kSpinUp = 0.5f;    // seconds from still to full blow
  static constexpr float kTurn = 720;       // degrees per second of the blades at full blow
  static constexpr float kGustSpeed = 9;    // world units per second of the gusts at full blow

  State GetState() const { return m_State; }
  // The push per unit of mass on a thing going `along` world units per second with the wind.
  float Push(float along) const;
  void SetState(State state);
  // "" or why the fan cannot blow: its wind must be a trigger box.
  std::string Fault() const;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void OnEnter(engine::Collider2D* other);
  void OnExit(engine::Collider2D* other);

};

void RegisterWindFan(engine::Registry& r);

}  // namespace game
