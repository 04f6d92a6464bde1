// The adventure selection scene's controller: its music, the paging row of postcards with
// its page dots, and whether an adventure may still be chosen.
#pragma once

#include "engine/core/object.h"
#include "game/core/mgr_scene.h"

namespace engine {
class Registry;
}

namespace game {

class Grid;
class Points;

class AdventureChoice final : public MgrScene {
 public:
  bool canChoose_ = true;  // false once an adventure has been chosen
  engine::WeakRef<Grid> grid_;      // the row of postcards, paged like the garage's wall
  engine::WeakRef<Points> points_;  // its page dots

  void Start() override;
};

void RegisterAdventureChoice(engine::Registry& r);

}  // namespace game
