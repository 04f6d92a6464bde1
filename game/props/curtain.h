// A curtain (a waterfall, a bead curtain) that is only alive while it can be seen:
// a proxy renderer left behind at the root watches the screen for it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class Curtain final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> alpha_;  // the visibility proxy, with a renderer

  void Start() override;
};

void RegisterCurtain(engine::Registry& r);

}  // namespace game
