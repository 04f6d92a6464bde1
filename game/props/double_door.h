// A double door that opens only for a car coming slowly: its two leaves swing free in
// opposite directions and shut and lock again 6 s later. A fast car bounces off.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class HingeJoint2D;
struct JointAngleLimits2D;
class Registry;
}  // namespace engine

namespace game {

class MS_Exp;

class DoubleDoor final : public engine::Behaviour {
 public:
  std::vector<engine::WeakRef<engine::GameObject>> ignoreColliders_;
  engine::WeakRef<engine::HingeJoint2D> leftJoint_;   // its leaf swings through positive angles
  engine::WeakRef<engine::HingeJoint2D> rightJoint_;  // its leaf through negative ones
  bool m_OpenFlag = false;
  engine::WeakRef<MS_Exp> m_MgrScene;

  // The leaves' limits while open, each an ordered range from the shut angle 0.
  static engine::JointAngleLimits2D LeftOpenLimits();
  static engine::JointAngleLimits2D RightOpenLimits();
  static engine::JointAngleLimits2D ShutLimits();

  void Start() override;

  void OnCarNear(engine::GameObject* other);
  void Open();

 private:
  void Shut();
};

void RegisterDoubleDoor(engine::Registry& r);

}  // namespace game
