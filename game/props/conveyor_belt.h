// A conveyor belt that carries the car along: a car whose wheel rolls onto the running belt
// is braked and out of the child's hands, and the belt's running surface carries it (and
// whatever else lies on it) to the far end, where the exit trigger hands it back to the
// finger. The rollers turn and the cleats travel with the belt, car or no car; a car that
// comes off the belt on the way is handed back as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace game {

class Car;
class Adventure;

class ConveyorBelt final : public engine::Behaviour {
 public:
  enum class State : int32_t { Running = 0, Carrying = 1 };

  // Designer fields (content names `_Speed`, `_ExitTri`, `_Rollers`, `_RollerRadius`,
  // `_Cleats`, `_Length`).
  float speed_ = 4;  // world units per second of the belt's top along the belt's own x axis
  engine::WeakRef<engine::GameObject> exitTri_;  // trigger at the far end: the car is let go there
  std::vector<engine::WeakRef<engine::GameObject>> rollers_;  // turned as the belt runs
  float rollerRadius_ = 0.35f;
  std::vector<engine::WeakRef<engine::GameObject>> cleats_;  // ride along the top and round again
  float length_ = 8;  // of the belt's top, centred on its object: where the cleats go round

  // Run-time state.
  engine::WeakRef<Adventure> m_MgrScene;
  engine::WeakRef<Car> m_Car;  // the car carried
  State m_State = State::Running;
  int m_Rides = 0;         // cars carried so far
  float m_OffBelt = 0;     // seconds the carried car has touched no belt
  bool m_Touched = false;  // the car touched the belt in the last physics step

  static constexpr float kLetGo = 0.4f;  // seconds off the belt before the car is the finger's

  State GetState() const { return m_State; }
  void SetState(State state);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Faults of content: a belt that stands still would hold the car for good.
  static std::string CheckSpeed(const ConveyorBelt& belt);

 private:
  void OnTouch(const engine::Collision2D& contact, bool first);
  void OnExit(engine::Collider2D* other);
  void HandBack();
};

void RegisterConveyorBelt(engine::Registry& r);

}  // namespace game
