// A booster strip: while the car's wheels roll over it the way it points, each wheel on
// it pushes the car along the car's own forward axis. Its optional run-up strip presses
// whatever rolls over it onto the track, so the car meets the booster with its wheels down.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/object.h"

namespace engine {
struct Collision2D;
class Registry;
}  // namespace engine

namespace game {

class MS_Exp;

class Booster final : public engine::Behaviour {
 public:
  enum class AccDirection : int32_t { Left = 0, Right = 1 };
  static inline const engine::EnumNames kAccDirectionNames = {{"Left", 0}, {"Right", 1}};

  AccDirection direction_ = AccDirection::Right;  // the way the car must roll to be pushed
  float force_ = 0.8f;                            // the car's force ratio, per wheel
  engine::WeakRef<engine::GameObject> preAcc_;    // the run-up strip

  engine::WeakRef<MS_Exp> m_MgrScene;

  void Start() override;

  // Whether a booster of that direction acts on a car rolling at `vx`.
  static bool Acts(AccDirection direction, float vx);

 private:
  void OnStay(const engine::Collision2D& contact);
  void OnRunUpStay(const engine::Collision2D& contact);
};

void RegisterBooster(engine::Registry& r);

}  // namespace game
