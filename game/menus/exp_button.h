// One adventure button of the adventure selection: the first one tapped is drawn over
// the others, shakes and leads to its adventure; the others go dead.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}

namespace game {

class ExpButton final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  std::string expName_;  // the adventure's scene

  std::vector<engine::WeakRef<engine::SpriteRenderer>> m_Sprites;

  static constexpr int kRaise = 50;

  void Start() override;
  void OnClick() override;
};

void RegisterExpButton(engine::Registry& r);

}  // namespace game
