// Multicast event: any number of listeners, called in the order they subscribed.
// Subscribing or unsubscribing while the event is being raised is safe: a listener
// removed during a raise is not called afterwards; one added is called from the next raise.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event final {
 public:
  using Listener = std::function<void(Args...)>;

  int Subscribe(Listener listener) {
    int token = ++m_lastToken;
    m_slots.push_back({token, std::move(listener)});
    return token;
  }

  void Unsubscribe(int token) {
    for (auto& slot : m_slots) {
      if (slot.token == token) {
        slot.token = 0;
        m_dirty = true;
      }
    }
    if (m_raising == 0) Compact();
  }

  void Clear() {
    for (auto& slot : m_slots) slot.token = 0;
    m_dirty = true;
    if (m_raising == 0) Compact();
  }

  void Raise(Args... args) {
    ++m_raising;
    // Index loop: listeners may append while we walk; those wait for the next raise.
    size_t count = m_slots.size();
    for (size_t i = 0; i < count; ++i) {
      if (m_slots[i].token == 0) continue;
      Listener call = m_slots[i].listener;  // the slot may move if a listener subscribes
      call(args...);
    }
    if (--m_raising == 0) Compact();
  }

  bool Empty() const {
    for (auto& slot : m_slots)
      if (slot.token != 0) return false;
    return true;
  }

 private:
  struct Slot {
    int token;
    Listener listener;
  };

  void Compact() {
    if (!m_dirty) return;
    std::erase_if(m_slots, [](const Slot& s) { return s.token == 0; });
    m_dirty = false;
  }

  std::vector<Slot> m_slots;
  int m_lastToken = 0;
  int m_raising = 0;
  bool m_dirty = false;
};

}  // namespace engine
