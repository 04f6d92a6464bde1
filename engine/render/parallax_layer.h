// A background layer that follows the main camera by a part of its movement, so that far
// scenery slides by slower than the ground: 0 stays put in the world, 1 moves with the
// camera. Layers are placed by the render system after every camera has moved for the
// frame and before visibility and drawing, so they never lag the camera by a frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ParallaxLayer final : public Behaviour {
 public:
  Vec2 factor{0.5f, 0.5f};  // part of the camera's movement the layer takes, per axis

  void OnEnable() override;
  void OnDisable() override;

  // Where the layer stands for the main camera now.
  void Place();

 private:
  void Anchor();

  bool m_anchored = false;  // the start positions below are taken
  Vec3 m_start;             // the layer's world position ...
  Vec3 m_cameraStart;       // ... and the main camera's, when it was first enabled
};

}  // namespace engine
