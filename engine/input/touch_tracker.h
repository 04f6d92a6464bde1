// Turns pointer and key events into per-frame touch phases and key states.
// Events of a frame are applied in order at the start of the next frame; an event
// that would hide another phase of the same finger or key (an up after a down in one
// frame) waits for the following frame, so every Began and Ended is seen once.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel } kind;
  int finger = 0;
  Vec2 position;  // screen pixels from the bottom-left
};

struct KeyEvent {
  KeyCode key;
  bool down;
};

class TouchTracker final {
 public:
  void Push(const PointerEvent& e) { m_pointerQueue.push_back(e); }
  void Push(const KeyEvent& e) { m_keyQueue.push_back(e); }
  // Ends the previous frame's touches and applies queued events.
  void NextFrame();

  const std::vector<Touch>& touches() const { return m_touches; }
  const Touch* Find(int finger) const;
  bool Key(KeyCode key) const { return m_keyHeld[Index(key)]; }
  bool KeyDown(KeyCode key) const { return m_keyHeld[Index(key)] && m_keyChanged[Index(key)]; }
  bool KeyUp(KeyCode key) const { return !m_keyHeld[Index(key)] && m_keyChanged[Index(key)]; }
  // Cancels every finger (the game lost focus) and releases every key.
  void CancelAll();

 private:
  static int Index(KeyCode key) { return static_cast<int>(key); }
  Touch* FindMutable(int finger);
  bool Apply(const PointerEvent& e);

  std::vector<Touch> m_touches;
  std::deque<PointerEvent> m_pointerQueue;
  std::deque<KeyEvent> m_keyQueue;
  std::array<bool, kKeyCodeCount> m_keyHeld{};
  std::array<bool, kKeyCodeCount> m_keyChanged{};
};

}  // namespace engine
