// Keeps the main camera on its target within the scene's bounds, which are narrowed
// or widened for screens of another shape than the one they were authored for.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class CameraFollow final : public engine::Behaviour {
 public:
  engine::Vec2 defaultResolution_{1024, 768};
  float xSmooth_ = 1;
  float ySmooth_ = 1;
  engine::Vec2 maxXAndY_;  // both (0, 0): no bounds
  engine::Vec2 minXAndY_;
  engine::WeakRef<engine::GameObject> target_;
  float xOffset_ = 0;
  float yOffset_ = 0;

  engine::Transform* m_Transform = nullptr;
  bool m_Limit = false;

  void Awake() override;
  void LateUpdate() override;
};

void RegisterCameraFollow(engine::Registry& r);

}  // namespace game
