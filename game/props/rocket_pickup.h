// A rocket floating over the way that kicks the car forward with a flame as it drives
// through. A one-way rocket kicks only a car going its way; a two-way rocket kicks a
// car going either way, towards where it goes. A kick spends the rocket for 3 s.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class MS_Exp;

class RocketPickup final : public engine::Behaviour {
 public:
  bool right_ = true;      // the way a one-way rocket kicks
  bool doubleDir_ = true;  // kicks both ways
  float rate_ = 1;         // strength of the kick, as the car's impulse ratio

  engine::WeakRef<MS_Exp> m_MgrScene;

  void Start() override;

  // The ratio of the kick a car rolling at `vx` gets, or false when it passes untouched.
  // A two-way rocket gives a standing car a kick of 0, spending itself all the same.
  static bool Kick(bool doubleDir, bool right, float rate, float vx, float& ratio);

 private:
  void OnCarEnter(engine::Collider2D* other);
  void Spend();
};

void RegisterRocketPickup(engine::Registry& r);

}  // namespace game
