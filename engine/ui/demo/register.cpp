/*
 * Makes the demo behaviours known to the registry under string names, with the fields that can be
 * reached by name.
 */
#include "engine/ui/demo/register.h"

#include "engine/core/registry.h"
#include "engine/ui/demo/demo_button.h"

namespace engine {

void RegisterUIDemoComponents() {
  Registry& r = Registry::Instance();
  // The enum numbers must match DemoButton::Action. The click count comes from a getter, so it is
  // registered as state and not as a field.
  r.Register<DemoButton, Behaviour>("DemoButton")
      .Enum("_Action", &DemoButton::_Action,
            {{"None", 0}, {"MoveStar", 1}, {"Animate", 2}, {"Confetti", 3}, {"Chime", 4}})
      .Field("_PressSound", &DemoButton::_PressSound)
      .Field("_ClickSound", &DemoButton::_ClickSound)
      .Field("_Target", &DemoButton::_Target)
      .Field("_From", &DemoButton::_From)
      .Field("_To", &DemoButton::_To)
      .Field("_State", &DemoButton::_State)
      .Field("_PulseScale", &DemoButton::_PulseScale)
      .State("clicks", &DemoButton::clicks);
  r.Register<DemoFingerLabel, Behaviour>("DemoFingerLabel");
}

}  // namespace engine
