// An empty place of the road, or the road's strip under the places: a drag along it scrolls
// the road.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gesture/finger_gestures.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {

class RoadScroll final : public engine::Behaviour, public engine::DragGestureHandler {
 public:
  void OnDragGesture(const engine::DragGesture& gesture) override;
};

// World units for a finger's move of `pixels` on the main camera.
float RoadPixelsToWorld(float pixels);
// The world point under a screen position (pixels from the bottom-left), at z = 0.
engine::Vec3 RoadScreenToWorld(engine::Vec2 screen);

void RegisterRoadScroll(engine::Registry& r);

}  // namespace game
