// A lift between a lower and an upper road: the car that drives against the far gate
// is taken aboard, the gate behind it closes, the platform travels, the gate ahead
// opens and the car is handed back, 4.5 s from the touch to the release. A car put back at
// the start finds the lift at the bottom: one that is up, or on its way, comes down empty,
// since from below nothing could call it down.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
struct Collision2D;
class Registry;
}  // namespace engine

namespace game {

class Car;
class MS_Exp;

class Lift final : public engine::Behaviour {
 public:
  enum class State : int32_t { Down = 0, Up = 1, MoveUp = 2, MoveDown = 3 };
  static inline const engine::EnumNames kStateNames = {{"Down", 0}, {"Up", 1}, {"MoveUp", 2}, {"MoveDown", 3}};

  engine::WeakRef<engine::GameObject> move_;   // the platform
  engine::WeakRef<engine::GameObject> left_;   // gate at the platform's left end
  engine::WeakRef<engine::GameObject> right_;  // gate at its right end
  engine::Vec3 upPos_, downPos_;               // the platform's local positions
  std::vector<engine::WeakRef<engine::GameObject>> wheels_;  // pulley wheels
  engine::WeakRef<MS_Exp> m_MgrScene;

  State m_State = State::Down;
  engine::WeakRef<Car> m_Car;  // the car aboard during a trip

  State GetState() const { return m_State; }
  void SetState(State state);

  void Start() override;
  void OnDestroy() override;

  void OnTouchRight(engine::GameObject* other);
  void OnTouchLeft(engine::GameObject* other);
  // The car stands at the start again: a car aboard is let go, and the lift ends at the bottom.
  void OnCarPutBack();

 private:
  // One trip: the gate behind closes, the platform travels, the gate ahead opens.
  void Travel(engine::GameObject* behind, float shutAngle, engine::Vec3 to, bool up);
  void Release();
  uint64_t m_Trip = 0;  // numbers the trips, so a trip cut short sends no late steps
  bool m_Recalled = false;  // the car was put back: the lift goes down empty as soon as it is free
};

void RegisterLift(engine::Registry& r);

}  // namespace game
