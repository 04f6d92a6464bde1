// A scroll view: its object (the content) follows drags sideways and/or up and down
// and keeps drifting with momentum after the finger lifts, slowed by `dampen` per
// second. Drags reach it directly (a collider on the scroll view) or through a
// UIDragScrollView on an item inside it.
//
// With `restrictWithinPanel`, the content's widgets are held inside the clip rectangle
// of the panel above (springing back after a drag). With `pageSize` > 0 on an axis,
// a release springs to the nearest whole page along it (a swipe past `pageThreshold`
// of a page turns one page). Hooks: onDragStarted, onDragFinished (the finger lifted),
// onStoppedMoving (drift or spring ended). Motion runs in real time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/ui/ui_events.h"

namespace engine {

class UIScrollView final : public Behaviour, public UIEventHandler {
 public:
  enum class Movement { Horizontal = 0, Vertical = 1, Unrestricted = 2 };

  Movement movement = Movement::Horizontal;
  float momentumAmount = 1;  // how much of the release speed carries on
  float dampen = 6;          // per second: speed falls to 1/e in 1/dampen s
  float springStrength = 12; // per second
  bool restrictWithinPanel = true;
  Vec2 pageSize;             // local units; 0: no paging on that axis
  float pageThreshold = 0.2f;

  Event<> onDragStarted;
  Event<> onDragFinished;
  Event<> onStoppedMoving;

  bool isMoving() const { return m_moving; }
  // The page the content sits on (0 at the starting position; along the paged axis).
  int currentPage() const;

  // Moves the content by a local offset (axes outside `movement` are dropped).
  void MoveRelative(Vec3 offset);
  // Eases the content to a local position.
  void SpringTo(Vec3 localPosition);

  void Press(bool down);
  void Drag(Vec2 screenDelta);

  void Awake() override;
  void OnPress(bool isDown) override { Press(isDown); }
  void OnDrag(Vec2 delta) override { Drag(delta); }
  void LateUpdate() override;

 private:
  Vec3 ScreenToLocal(Vec2 screenDelta) const;
  Vec3 Constrain(Vec3 offset) const;
  // Offset that would bring the content back inside the panel (zero when inside).
  Vec3 RestrictionOffset() const;
  void Stopped();

  Vec3 m_start;
  Vec3 m_pressStart;
  Vec3 m_momentum;
  Vec3 m_springTarget;
  bool m_pressed = false;
  bool m_springing = false;
  bool m_moving = false;
  bool m_dragged = false;
};

// Forwards presses and drags of an item to the scroll view above it.
class UIDragScrollView final : public Behaviour, public UIEventHandler {
 public:
  void OnPress(bool isDown) override;
  void OnDrag(Vec2 delta) override;

 private:
  UIScrollView* Find() const;
};

}  // namespace engine
