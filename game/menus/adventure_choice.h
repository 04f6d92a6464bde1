// The adventure selection scene's controller: its music, and whether an adventure
// may still be chosen.
#pragma once

#include "game/core/mgr_scene.h"

namespace engine {
class Registry;
}

namespace game {

class AdventureChoice final : public MgrScene {
 public:
  bool canChoose_ = true;  // false once an adventure has been chosen

  void Start() override;
};

void RegisterAdventureChoice(engine::Registry& r);

}  // namespace game
