// A springboard: a plank on two columns of coil pieces that throws a car driving fast
// over it (or falling onto it) up into the air, at most once every 3 s.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class SpriteRenderer;
}  // namespace engine

namespace game {

class MS_Exp;

class Springboard final : public engine::Behaviour {
 public:
  // Coil pieces of each column, in pairs (both pieces of a pair go to the same place).
  std::vector<engine::WeakRef<engine::GameObject>> leftSprings_, rightSprings_;
  engine::WeakRef<engine::GameObject> enterTri_;
  engine::WeakRef<engine::GameObject> bottom_;  // the foot of the springs
  engine::WeakRef<engine::GameObject> bridge_;  // the plank, with a rigid body
  engine::WeakRef<engine::SpriteRenderer> bridgeSprite_;
  float upMass_ = 20000;
  engine::Vec2 addForce_;  // the throw, an impulse
  bool downTri_ = false;   // also throw a car that falls onto the plank
  float m_LeftX = 0, m_RightX = 0;
  float m_Time = 0;  // game time of the last throw
  engine::WeakRef<MS_Exp> m_MgrScene;

  // "" or what keeps the columns from being laid out: each needs an even number of
  // pieces, at least two.
  static std::string ColumnFault(std::size_t count);
  std::string Fault() const;

  void Start() override;
  void FixedUpdate() override;

  void OnEnter(engine::GameObject* other);
  // Stretches the coils evenly between the plank and the foot.
  void LayOutSprings();

 private:
  void SetBridgeMass(float mass);
  bool m_Inert = false;  // the columns cannot be laid out
};

void RegisterSpringboard(engine::Registry& r);

}  // namespace game
