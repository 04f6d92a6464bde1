/*
 * Answers the game's input questions from the InputSystem. Touches and keys come from its tracker,
 * which changes state once a frame, so repeated calls within a frame agree.
 */
#include "engine/input/input_system.h"

namespace engine::Input {

namespace {
const TouchTracker& Tracker() { return InputSystem::Get().tracker(); }
// Buttons other than 0 find no touch, so the three mouse queries answer false for them.
const Touch* Finger0(int button) { return button == 0 ? Tracker().Find(0) : nullptr; }
}  // namespace

int touchCount() { return static_cast<int>(Tracker().touches().size()); }

Touch GetTouch(int index) {
  const auto& touches = Tracker().touches();
  // The empty Touch has finger 0 and phase Began, like a real one, so check touchCount first.
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[index];
}

bool GetKey(KeyCode key) { return Tracker().Key(key); }
bool GetKeyDown(KeyCode key) { return Tracker().KeyDown(key); }
bool GetKeyUp(KeyCode key) { return Tracker().KeyUp(key); }

Vec3 mousePosition() { return Vec3(InputSystem::Get().mousePosition(), 0); }

bool GetMouseButton(int button) {
  const Touch* t = Finger0(button);
  return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}
bool GetMouseButtonDown(int button) {
  const Touch* t = Finger0(button);
  return t && t->phase == TouchPhase::Began;
}
bool GetMouseButtonUp(int button) {
  const Touch* t = Finger0(button);
  return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

}  // namespace engine::Input
