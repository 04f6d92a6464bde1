// Input at the start of each frame: SDL touch, mouse (finger 0) and key events,
// plus synthetic ones that the automation layer injects. Also the event pump of the
// run: quitting and the system taking the game away arrive here.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/core/engine.h"
#include "engine/input/touch_tracker.h"

namespace engine {

class InputSystem final : public Subsystem {
 public:
  // The current engine's, added on first use.
  static InputSystem& Get();

  // Takes SDL's queued events each frame (when SDL's events are running).
  bool pumpSdlEvents = true;

  // Synthetic input for the next frame, in screen pixels from the bottom-left.
  void InjectPointer(PointerEvent::Kind kind, int finger, Vec2 position);
  void InjectKey(KeyCode key, bool down);
  // One SDL event as if it came from the queue (touch, mouse, key, quit, app events).
  void HandleSdlEvent(const SDL_Event& event);

  const TouchTracker& tracker() const { return m_tracker; }
  Vec2 mousePosition() const { return m_mousePosition; }

  void BeginFrame() override;

 private:
  int FingerFor(SDL_FingerID id);
  Vec2 FromWindowPoint(int x, int y) const;

  TouchTracker m_tracker;
  std::map<SDL_FingerID, int> m_fingers;  // SDL finger → our finger number
  Vec2 m_mousePosition;
};

// What the game reads.
namespace Input {
int touchCount();
Touch GetTouch(int index);
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
// Screen pixels from the bottom-left; z is 0.
Vec3 mousePosition();
// Mouse button 0 is finger 0 (the mouse or the first finger).
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
}  // namespace Input

}  // namespace engine
