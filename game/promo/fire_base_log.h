// Put into a scene to report entering it (each time it is enabled) and leaving it
// (when it is destroyed with the scene).
#pragma once

#include "engine/core/component.h"

namespace game {

class FireBaseLog final : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace game
