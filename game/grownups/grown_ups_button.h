// The small icon in a corner of the title that leads to the grown-ups' corner. A tap does
// nothing; held for two seconds (a ring of dots lights up while it is held), it asks the
// number gate, and a grown-up who passes it gets the corner's panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}

namespace game {

class GrownUpsButton final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  std::vector<engine::WeakRef<engine::GameObject>> ring_;  // light one after another while held
  float holdSeconds_ = 2;
  std::string panel_ = "Grownups/GrownUpsPanel";  // the panel's template

  float m_Held = -1;  // seconds the finger has been down, -1 while it is not

  void OnPress(bool isDown) override;
  void Start() override;
  void Update() override;

  // The panel under the UI root (only one at a time); null when the template is missing.
  engine::GameObject* OpenPanel();

 private:
  void ShowRing(float held);
};

void RegisterGrownUpsButton(engine::Registry& r);

}  // namespace game
