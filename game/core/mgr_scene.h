// Base of every scene controller. A controller registers itself with the root as
// it is created, so that the scene's props and views find it through App.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class MgrScene : public engine::Behaviour {
 public:
  // Controllers do their own work in Start and later; creation always registers.
  void Awake() final;
};

void RegisterMgrScene(engine::Registry& r);

}  // namespace game
