// A patch of the moon where gravity is weak: whatever falls inside it (the car and its
// wheels, a knocked box, a bumped balloon) falls only `gravity` as fast as outside, so a
// bump in the road throws the car up into a long slow float. As the car comes in, a soft
// chime rises and the driver cheers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/props/bodies_inside.h"

namespace engine {
class Registry;
class Collider2D;
}

namespace game {

class Adventure;

class LowGravityZone final : public engine::Behaviour {
 public:
  enum class State : int32_t { Waiting = 0, Floating = 1 };

  // "_Gravity": the share of the world's gravity left inside, from 0 (things float where
  // they are) to 1 (no difference).
  float gravity_ = 0.25f;

  State m_State = State::Waiting;  // Floating while the car is inside
  int m_CarColliders = 0;          // of the car's own object, inside
  BodiesInside m_Inside;
  engine::WeakRef<Adventure> m_MgrScene;

  State GetState() const { return m_State; }
  void SetState(State state);

  void Start() override;
  void FixedUpdate() override;

  void OnEnter(engine::Collider2D* other);
  void OnExit(engine::Collider2D* other);

};

void RegisterLowGravityZone(engine::Registry& r);

}  // namespace game
