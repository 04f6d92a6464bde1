// Places the corner buttons (home, promotion, its close button, rating) at the x of
// their kind.
#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"

namespace engine {
class Registry;
}

namespace game {

class Detection final : public engine::Behaviour {
 public:
  enum class DeviceType { None = 0, Home = 1, Ad = 2, AdClose = 3, Rate = 4 };
  static inline const engine::EnumNames kDeviceTypeNames = {
      {"None", 0}, {"Home", 1}, {"Ad", 2}, {"AdClose", 3}, {"Rate", 4}};
  DeviceType m_DeviceType = DeviceType::None;

  // Device-specific placement of corner buttons: nothing to do on the devices we ship for.
  static void DetectionDeviceModel(engine::GameObject*, DeviceType) {}
  // Moves a corner button to the x of its kind, keeping y and z.
  static void Adapter(engine::GameObject* go, DeviceType type);
};

void RegisterDetection(engine::Registry& r);

}  // namespace game
