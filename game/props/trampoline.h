// A bouncy pad: when the car comes onto it, the pad squashes for a moment, then springs
// back with a boing and throws the car up (and always a little forward, so that a car
// bouncing on one pad goes on to the next and never hops in place). The driver laughs.
// A few pads side by side make a bouncing field.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {

class Car;
class Adventure;

class Trampoline final : public engine::Behaviour {
 public:
  // Ready: waits for the car. Pressed: squashed under it. Springing: has thrown it and
  // springs back; ready again after `rest_` seconds.
  enum class State : int { Ready = 0, Pressed = 1, Springing = 2 };
  static inline const engine::EnumNames kStateNames = {{"Ready", 0}, {"Pressed", 1}, {"Springing", 2}};

  float throw_ = 10;  // units per second upwards that the car leaves with, at least
  float push_ = 4;    // units per second forwards that the car leaves with, at least
  float rest_ = 0.6f;  // seconds from a throw until the pad throws again
  engine::WeakRef<engine::GameObject> mat_;  // the springy top, squashed and sprung back

  static constexpr float kPressSeconds = 0.1f;
  static constexpr float kSquash = 0.6f;  // the mat's height while pressed, of its own

  State GetState() const { return m_State; }
  int Throws() const { return m_Throws; }

  void Start() override;

  // A collider touched the pad.
  void OnTouched(engine::GameObject* other);
  // The car stands at the start again: the pad is ready for it.
  void OnCarPutBack();

 private:
  void SetState(State state);
  void Throw();

  State m_State = State::Ready;
  int m_Throws = 0;
  uint64_t m_Press = 0;  // numbers the presses: a timer of an earlier one does nothing
  engine::Vec3 m_MatScale{1, 1, 1};
  engine::WeakRef<Adventure> m_MgrScene;
};

// The car's body and wheels move at least `up` upwards and `forward` to the right.
void TossCar(Car* car, float up, float forward);

void RegisterTrampoline(engine::Registry& r);

}  // namespace game
