// Touch events of the UI toolkit, and the per-touch state that handlers read.
//
// Delivery: each frame the toolkit finds, for every touch, the topmost collider under
// it (UI cameras first, then the main camera; see UISystem). Events go to every live
// component of that collider's object that implements UIEventHandler — disabled
// behaviours included, as with SendMessage, so a handler checks enabled() itself when
// it cares. While a handler runs, UI::currentTouch() and friends describe the touch.
//
//   OnPress(true)      the touch went down on the object
//   OnDragStart        the held touch moved beyond the drag threshold (to the pressed object)
//   OnDrag(delta)      each later move, screen pixels since the last event (to the pressed object)
//   OnDragOver(d)      the held touch passed onto this object; d is the pressed object
//   OnDragOut(d)       it left this object again
//   OnPress(false)     the touch went up (to the pressed object)
//   OnDrop(d)          the touch went up on this object after dragging d
//   OnDragEnd          the drag is over (to the pressed object)
//   OnClick            the touch went up on the object it went down on, while its click
//                      notification allowed it
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace engine {

class GameObject;

class UIEventHandler {
 public:
  virtual ~UIEventHandler() = default;
  virtual void OnPress(bool /*isDown*/) {}
  virtual void OnClick() {}
  virtual void OnDragStart() {}
  virtual void OnDrag(Vec2 /*delta*/) {}
  virtual void OnDragEnd() {}
  virtual void OnDragOver(GameObject* /*dragged*/) {}
  virtual void OnDragOut(GameObject* /*dragged*/) {}
  virtual void OnDrop(GameObject* /*dragged*/) {}
};

// Whether releasing a touch may still click.
enum class ClickNotification {
  None,          // no click for this touch any more
  Always,        // clicks however far the finger went
  BasedOnDelta,  // no click once the finger has been farther than the click threshold
                 // from where it went down, even if it came back
};

struct UITouch {
  int id = 0;                    // the finger's identifier (the mouse is 0)
  Vec2 position;                 // screen pixels from the bottom-left
  Vec2 delta;                    // since the previous event of this touch
  Vec2 totalDelta;               // since the touch went down
  float farthest = 0;            // greatest distance from where it went down so far
  ClickNotification clickNotification = ClickNotification::Always;
  WeakRef<GameObject> pressed;   // the object it went down on
  WeakRef<GameObject> current;   // the object under it now
  WeakRef<GameObject> last;      // the object under it at the previous drag event
  WeakRef<Camera> pressedCamera;
  bool dragStarted = false;
};

// What lies under a screen point.
struct UIHit {
  GameObject* object = nullptr;
  Camera* camera = nullptr;
  Vec3 point;  // world position of the hit
};

}  // namespace engine
