// The gesture library: finger-down and finger-up events, the fingers on the screen,
// and drag gestures delivered to the object under the finger where the drag began.
//
// Nothing is delivered unless an enabled FingerGestures behaviour is active in a
// loaded scene (the game keeps one on a persistent object and switches it off while a
// modal view is open). The list of fingers follows the screen either way.
//
// Finger events are engine Events: subscribe in OnEnable, unsubscribe in OnDisable.
//   m_token = Gestures::fingerDown().Subscribe([this](const FingerEvent& e) { OnFingerDown(e); });
// Drag gestures go to every component implementing DragGestureHandler on the object
// that was under the finger when it went down.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

struct FingerEvent {
  int finger = 0;             // the finger's index (the mouse is 0)
  Vec2 position;              // screen pixels from the bottom-left
  Vec2 startPosition;         // where it went down
  float timeHeldDown = 0;     // real seconds, for finger-up
  WeakRef<GameObject> selection;  // the object under the finger when it went down
};

enum class GesturePhase { Started, Updated, Ended };

struct DragGesture {
  GesturePhase phase = GesturePhase::Started;
  int finger = 0;
  Vec2 position;
  Vec2 startPosition;
  Vec2 deltaMove;   // since the previous event of the drag
  Vec2 totalMove;   // since the finger went down
  WeakRef<GameObject> selection;
};

class DragGestureHandler {
 public:
  virtual ~DragGestureHandler() = default;
  virtual void OnDragGesture(const DragGesture& gesture) = 0;
};

struct Finger {
  int index = 0;
  Vec2 position;
  Vec2 startPosition;
};

// The library's main behaviour: while none is enabled, no gesture is delivered.
class FingerGestures final : public Behaviour {
 public:
  // Screen pixels a finger must move before a drag starts.
  float dragThreshold = 8;

  // The first one made that still exists (enabled or not), or null.
  static FingerGestures* instance();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class GestureSystem final : public Subsystem {
 public:
  static GestureSystem& Get();
  static GestureSystem* Find();

  Event<const FingerEvent&> fingerDown;
  Event<const FingerEvent&> fingerUp;
  // Object under a screen point for drag targets and selections; the UI toolkit sets
  // its own hit test here. By default: colliders seen by the cameras, front camera first.
  std::function<GameObject*(Vec2)> picker;

  const std::vector<Finger>& fingers() const { return m_fingers; }
  // An enabled main behaviour is active.
  bool delivering() const { return !m_active.empty(); }
  FingerGestures* firstInstance() const { return m_all.empty() ? nullptr : m_all.front(); }
  void Track(FingerGestures& g, bool exists, bool active);

  void BeginFrame() override;

 private:
  struct FingerTrack {
    int finger;
    Vec2 start, last;
    double downTime;
    WeakRef<GameObject> selection;
    bool dragging;
  };
  void Deliver(const DragGesture& g);
  GameObject* Pick(Vec2 screen) const;

  std::vector<Finger> m_fingers;
  std::vector<FingerTrack> m_tracks;
  std::vector<FingerGestures*> m_all;     // alive
  std::vector<FingerGestures*> m_active;  // enabled on an active object
};

namespace Gestures {
// Fingers on the screen now, in the order they went down.
const std::vector<Finger>& fingers();
int fingerCount();
Event<const FingerEvent&>& fingerDown();
Event<const FingerEvent&>& fingerUp();
// Switches the main behaviour off and on (the game's tool kit does this).
void SetEnabled(bool enabled);
bool enabled();
}  // namespace Gestures

}  // namespace engine
