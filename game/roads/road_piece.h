// One piece of the road builder: in the tray (where it always stays, ready to be taken
// again) or shown on a place. It follows the finger while dragged and is handed to the
// builder when let go; a tap on a placed piece makes it hop, alive.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {

class RoadPiece final : public engine::Behaviour, public engine::DragGestureHandler, public engine::UIEventHandler {
 public:
  std::string piece_;  // the template name under Prefabs/Road/
  int placedAt_ = -1;  // the place it is shown on, or -1 in the tray

  bool m_Dragging = false;
  engine::Vec3 m_Home;  // local position to go back to
  engine::Vec3 m_Size{0, 0, 0};  // its scale at rest, once tapped

  void OnDragGesture(const engine::DragGesture& gesture) override;
  void OnDragStart() override;
  void OnClick() override;
};

void RegisterRoadPiece(engine::Registry& r);

}  // namespace game
