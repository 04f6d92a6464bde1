// The logo scene: its sounds on a fixed timeline, then the title, or sooner when the
// child taps after the first half second.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_events.h"
#include "game/core/mgr_scene.h"

namespace engine {
class Registry;
}

namespace game {

class MS_Logo final : public MgrScene, public engine::UIEventHandler {
 public:
  bool m_Click = true;  // taps are ignored while true

  void Start() override;
  // A tap on the controller's object (it carries a 2D collider).
  void OnClick() override;

 private:
  void GoToTitle();
};

void RegisterMS_Logo(engine::Registry& r);

}  // namespace game
