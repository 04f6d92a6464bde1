/*
 * Plays queued pointer and key events into per-frame state, holding back those that would hide a
 * press or release. Apply answers whether a pointer event is finished with; NextFrame keeps a
 * refused one, and that finger's later ones, for its next call. Keys follow the same waiting rule
 * inside NextFrame itself.
 */
#include "engine/input/touch_tracker.h"

#include <algorithm>
#include <set>

namespace engine {

// The pointer goes into m_touches, which NextFrame erases from and appends to, so it must not be
// kept across frames.
const Touch* TouchTracker::Find(int finger) const {
  for (auto& t : m_touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

Touch* TouchTracker::FindMutable(int finger) {
  for (auto& t : m_touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// False means the event must wait. Down, Up, Down queued together take three frames: Began, then
// Ended, then Began again.
bool TouchTracker::Apply(const PointerEvent& e) {
  Touch* t = FindMutable(e.finger);
  bool ended = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      if (t && !ended) return true;  // already down: a repeated down changes nothing
      if (ended) return false;       // lifted this frame; touch again next frame
      m_touches.push_back({e.finger, e.position, {}, TouchPhase::Began, 1});
      return true;
    case PointerEvent::Kind::Move:
      if (!t || ended) return !t;  // a hovering mouse is no touch
      // Moves add up: x going from 10 to 13 to 18 in one frame gives a delta of 8.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
      if (!t || ended) return !t;
      if (t->phase == TouchPhase::Began) return false;  // let the game see the Began first
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
  }
  return true;
}

void TouchTracker::NextFrame() {
  // Must come before the queue is applied: a finger still marked Ended would make its next Down
  // wait.
  std::erase_if(m_touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : m_touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Once one event of a finger waits, its later events wait behind it.
  std::deque<PointerEvent> later;
  std::set<int> held;
  while (!m_pointerQueue.empty()) {
    PointerEvent e = m_pointerQueue.front();
    m_pointerQueue.pop_front();
    if (held.count(e.finger) || !Apply(e)) {
      held.insert(e.finger);
      later.push_back(e);
    }
  }
  m_pointerQueue.swap(later);

  m_keyChanged.fill(false);
  std::deque<KeyEvent> laterKeys;
  std::set<int> heldKeys;
  while (!m_keyQueue.empty()) {
    KeyEvent e = m_keyQueue.front();
    m_keyQueue.pop_front();
    int i = Index(e.key);
    // After a press in this frame m_keyChanged is set, so the release waits and KeyDown is seen
    // first.
    if (heldKeys.count(i) || (m_keyChanged[i] && m_keyHeld[i] != e.down)) {
      heldKeys.insert(i);
      laterKeys.push_back(e);
      continue;
    }
    if (m_keyHeld[i] == e.down) continue;  // key repeat
    m_keyHeld[i] = e.down;
    m_keyChanged[i] = true;
  }
  m_keyQueue.swap(laterKeys);
}

// Only queues events, behind those already waiting; touches and keys change in the next NextFrame.
void TouchTracker::CancelAll() {
  for (auto& t : m_touches)
    if (t.phase != TouchPhase::Ended) Push(PointerEvent{PointerEvent::Kind::Cancel, t.fingerId, t.position});
  for (int i = 0; i < kKeyCodeCount; ++i)
    if (m_keyHeld[i]) Push(KeyEvent{static_cast<KeyCode>(i), false});
}

}  // namespace engine
