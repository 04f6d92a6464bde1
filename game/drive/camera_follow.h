// Keeps the main camera on its target within the scene's bounds, which are narrowed
// or widened for screens of another shape than the one they were authored for.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class CameraFollow final : public engine::Behaviour {
 public:
  engine::Vec2 _DefaultResolution{1024, 768};
  float _XSmooth = 1;
  float _YSmooth = 1;
  engine::Vec2 _MaxXAndY;  // both (0, 0): no bounds
  engine::Vec2 _MinXAndY;
  engine::WeakRef<engine::GameObject> _Target;
  float _XOffset = 0;
  float _YOffset = 0;

  engine::Transform* m_Transform = nullptr;
  bool m_Limit = false;

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace game
