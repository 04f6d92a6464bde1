// A box (or a bone) on the road: it takes one knock from the car, then lets the car
// through, and is solid again once it has left the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class MS_Exp;

class Box final : public engine::Behaviour {
 public:
  bool isBox_ = true;  // false: a bone

  engine::WeakRef<MS_Exp> m_MgrScene;
  int m_Knocks = 0;  // knocks the car gave it

  void Start() override;

 private:
  void OnHit(engine::GameObject* other);
  void OnHidden();
};

void RegisterBox(engine::Registry& r);

}  // namespace game
