/*
 * Binds the demo behaviours' members to the names under which the registry knows them.
 */
#include "engine/ui/demo/register.h"

#include "engine/core/registry.h"
#include "engine/ui/demo/demo_button.h"

namespace engine {

void RegisterUIDemoComponents() {
  Registry& r = Registry::Instance();
  // The numbers paired with the action names must match the values in DemoButton::Action. The
  // click count goes through its getter, which offers no way to write it.
  r.Register<DemoButton, Behaviour>("DemoButton")
      .Enum("_Action", &DemoButton::action_,
            {{"None", 0}, {"MoveStar", 1}, {"Animate", 2}, {"Confetti", 3}, {"Chime", 4}})
      .Field("_PressSound", &DemoButton::pressSound_)
      .Field("_ClickSound", &DemoButton::clickSound_)
      .Field("_Target", &DemoButton::target_)
      .Field("_From", &DemoButton::from_)
      .Field("_To", &DemoButton::to_)
      .Field("_State", &DemoButton::state_)
      .Field("_PulseScale", &DemoButton::pulseScale_)
      .State("clicks", &DemoButton::clicks);
  r.Register<DemoFingerLabel, Behaviour>("DemoFingerLabel");
}

}  // namespace engine
