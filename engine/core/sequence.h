// Timed sequences: C++20 coroutines hosted by a behaviour.
//
//   Sequence IE_Blink(WeakRef<SpriteRenderer> sprite) {
//     co_await WaitSeconds{0.3f};
//     ...
//   }
//   StartSequence(IE_Blink(renderer));
//
// The body runs at once up to its first wait. It ends when it returns, when it is
// stopped, or when its host is destroyed or deactivated.
//
// Rules that keep coroutines safe on our compilers: awaiters are trivially
// destructible (GCC 12 may destroy a temporary awaiter twice); parameters by
// value, never by reference; no lambda coroutines with captures.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Condition, Sequence };

// Identifies a running sequence; 0 is none.
struct SequenceId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const SequenceId&) const = default;
};

class Sequence final {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;          // ScaledTime / RealTime: resume once the clock reaches it
    int64_t frame = 0;         // NextFrame: resume in a later frame than this one
    uint64_t awaited = 0;      // Sequence: resume once this id has ended
    std::unique_ptr<std::function<bool()>> condition;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (m_handle) m_handle.destroy();
  }
  // Gives the coroutine to the scheduler.
  Handle Release() { return std::exchange(m_handle, {}); }

 private:
  explicit Sequence(Handle h) : m_handle(h) {}
  Handle m_handle;
};

namespace detail {
double ScaledClock();
double RealClock();
int64_t FrameCount();
}  // namespace detail

// Waits this many seconds of game time; 0 or less resumes on the next frame.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    if (seconds <= 0) {
      p.wait = WaitKind::NextFrame;
      p.frame = detail::FrameCount();
    } else {
      p.wait = WaitKind::ScaledTime;
      p.until = detail::ScaledClock() + seconds;
    }
  }
  void await_resume() const noexcept {}
};

// Waits seconds of real time: runs on while the game is paused (time scale 0). As with
// game time, 0 or less resumes on the next frame.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    if (seconds <= 0) {
      p.wait = WaitKind::NextFrame;
      p.frame = detail::FrameCount();
    } else {
      p.wait = WaitKind::RealTime;
      p.until = detail::RealClock() + seconds;
    }
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after the frame updates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().frame = detail::FrameCount();
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};

// Waits until another sequence has ended.
struct WaitSequence {
  SequenceId id;
  bool await_ready() const noexcept { return !id; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = WaitKind::Sequence;
    h.promise().awaited = id.value;
  }
  void await_resume() const noexcept {}
};

// Waits until a condition holds, checked once per frame after the updates.
// The awaiter carries the condition by raw pointer so that it stays trivially
// destructible; the promise takes ownership as the sequence suspends.
struct WaitUntil {
  std::function<bool()>* condition;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Sequence::Handle h) const {
    std::unique_ptr<std::function<bool()>> owned(condition);
    if ((*owned)()) return false;  // already true: carry on without suspending
    h.promise().wait = WaitKind::Condition;
    h.promise().condition = std::move(owned);
    return true;
  }
  void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitUntil>);

inline WaitUntil Until(std::function<bool()> condition) {
  return WaitUntil{new std::function<bool()>(std::move(condition))};
}

}  // namespace engine
