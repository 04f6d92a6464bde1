// A piece the child drags by hand: press and drag events of the UI toolkit on the
// piece's collider move it on a plane facing the camera through the touched point,
// so it stays under the finger. One finger owns a piece from press to release.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}

namespace game {

// A plane n·p + distance = 0.
struct DragPlane {
  engine::Vec3 normal{0, 0, -1};
  float distance = 0;

  static DragPlane Through(engine::Vec3 normal, engine::Vec3 point) {
    return {normal, -engine::Vec3::Dot(normal, point)};
  }
  // Where the ray meets the plane in front of its origin; false when parallel or behind.
  bool Raycast(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3& hit) const;
};

class DragObject : public engine::Behaviour, public engine::UIEventHandler {
 public:
  engine::Vec2 dragScale_{1, 1};  // movement factor along the piece's own x and y
  engine::Vec3 currentPos_;       // world point under the finger at the latest drag

  engine::Transform* m_Transform = nullptr;
  DragPlane m_Plane;
  bool m_Started = false;
  bool m_Pressed = false;
  engine::Vec3 m_LastPos;
  int m_TouchID = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPress(bool isDown) override;
  void OnDrag(engine::Vec2 delta) override;

  // Whether the event being handled belongs to this piece's press: a new press
  // when none is held, otherwise the owning finger.
  bool OwnsEvent(bool isDown) const;
  // The base drag up to the offset: false when the event is not ours or the ray
  // misses the plane. The offset is already scaled along the local axes.
  bool DragOffset(engine::Vec3& offset, bool recordCurrent);
};

void RegisterDragObject(engine::Registry& r);

}  // namespace game
