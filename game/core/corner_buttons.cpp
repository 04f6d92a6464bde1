/*
 * Moves a corner button to a fixed local x chosen by its kind, and registers the component that
 * carries the kind as a named enum.
 */
#include "game/core/corner_buttons.h"

#include "engine/core/registry.h"

namespace game {

void Detection::Adapter(engine::GameObject* go, DeviceType type) {
  if (!go) return;
  float x = 0;
  switch (type) {
    case DeviceType::Home: x = 50; break;
    case DeviceType::Ad: x = -170; break;
    case DeviceType::AdClose: x = -432.3f; break;
    case DeviceType::Rate: x = -3.5f; break;
    // None and unlisted values leave the object where it is, instead of moving it to x 0.
    default: return;
  }
  engine::Vec3 p = go->transform().localPosition();
  p.x = x;
  go->transform().SetLocalPosition(p);
}

void RegisterDetection(engine::Registry& r) {
  r.Register<Detection>("Detection")
      .Enum("m_DeviceType", &Detection::m_DeviceType, Detection::kDeviceTypeNames);
}

}  // namespace game
