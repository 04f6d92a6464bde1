// A seesaw: a car driving onto its near end calls a rock that drops onto the far end,
// tips the board and throws the car; the rock fades away and waits for the next car.
// Tipped, the board lifts its near end off the ground, a step no car climbs: a car put back
// at the start finds the board lying as it first did, its near end down.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class MS_Exp;

class Seesaw final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> enterTri_;
  engine::WeakRef<engine::GameObject> ball_;  // the rock: rigid body, collider, sprite
  engine::WeakRef<engine::GameObject> body_;  // the board
  engine::Vec3 m_BallStartPos;
  float m_BodyStartAngle = 0;  // the board's turn about the screen axis on the first frame
  engine::WeakRef<MS_Exp> m_MgrScene;

  void Start() override;

  void OnEnter(engine::GameObject* other);
  void OnBodyTouched(engine::GameObject* other);
  // The car stands at the start again.
  void OnCarPutBack();

 private:
  void Hide();
  uint64_t m_Drop = 0;  // numbers the drops: only the latest one hides the rock
};

void RegisterSeesaw(engine::Registry& r);

}  // namespace game
