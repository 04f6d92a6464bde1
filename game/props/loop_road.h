// A loop road: the car's body passes through the loop and its flap, so only the wheels
// run on them; entering, the car clings to the loop and drives itself round, and the
// exits hand it back to the fingers. The flap switches the way through at the bottom. A car
// put back at the start while it clings to the loop is handed back as at an exit.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class Car;
class MS_Exp;

class LoopRoad final : public engine::Behaviour {
 public:
  enum class PoleState : int32_t { Left = 0, Right = 1 };
  static inline const engine::EnumNames kPoleStateNames = {{"Left", 0}, {"Right", 1}};

  engine::WeakRef<engine::GameObject> pole_;  // the switch flap
  engine::WeakRef<engine::GameObject> road_;  // the loop
  engine::WeakRef<engine::GameObject> enterTrigger_, poleModeTriLeft_, poleModeTriRight_, exitTriLeft_,
      exitTriRight_, preEnterTriLeft_, preEnterTriRight_;
  PoleState m_PoleState = PoleState::Right;
  engine::WeakRef<MS_Exp> m_MgrScene;

  PoleState GetPoleState() const { return m_PoleState; }
  void SetPoleState(PoleState state);

  void Start() override;

  void OnTrigger(engine::GameObject* trigger, engine::GameObject* other);
  void OnCarPutBack();

 private:
  // The car's body passes through the loop and the flap.
  void IgnoreBody(Car* car);
  // Out of clinging mode, back in the fingers' hands.
  void HandBack(Car& car);
  engine::WeakRef<Car> m_Ignored;  // the car whose body passes through already
  bool m_Holding = false;          // the car clings to the loop
};

void RegisterLoopRoad(engine::Registry& r);

}  // namespace game
