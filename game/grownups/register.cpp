/*
 * Passes the one component registry to each register function of the grown-ups' corner; a function
 * not called here leaves its component unregistered by this list.
 */
#include "game/grownups/register.h"

#include "engine/core/registry.h"
#include "game/grownups/grown_ups_button.h"
#include "game/grownups/grown_ups_panel.h"
#include "game/grownups/volume_slider.h"

namespace game {

void RegisterGrownUpsComponents() {
  auto& r = engine::Registry::Instance();
  RegisterGrownUpsButton(r);
  RegisterGrownUpsPanel(r);
  RegisterCarCard(r);
  RegisterTwoLanguageLabel(r);
  RegisterVolumeSlider(r);
}

}  // namespace game
