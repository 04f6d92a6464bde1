// Makes the garage wall follow the finger sideways while it drags. Put it on the
// wall and on anything over the wall that catches touches (the cells' masks): the
// gesture library hands a drag to the object the finger went down on, and this hands
// it on to the wall's Grid, which decides the page when the finger lifts. A drag that
// starts on a cell's mask is a swipe, so lifting the finger there no longer opens the car.
#pragma once

#include "engine/core/component.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}

namespace game {

class Grid;

class GridDrag final : public engine::Behaviour, public engine::DragGestureHandler, public engine::UIEventHandler {
 public:
  void OnDragGesture(const engine::DragGesture& gesture) override;
  void OnDragStart() override;

  // World units the wall moves for a finger move of `pixels` sideways.
  static float PixelsToWorld(float pixels);
};

void RegisterGridDrag(engine::Registry& r);

}  // namespace game
