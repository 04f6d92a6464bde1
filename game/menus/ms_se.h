// The adventure selection scene's controller: its music, and whether an adventure
// may still be chosen.
#pragma once

#include "game/core/mgr_scene.h"

namespace game {

class MS_SE final : public MgrScene {
 public:
  bool _isCanOnClick = true;  // false once an adventure has been chosen

  void Start() override;
};

}  // namespace game
