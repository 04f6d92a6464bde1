/*
 * Runs calls later or repeatedly and plays small scale and move animations on game objects.
 * One-off delays and animations are sequences that wait and then act; repeated calls sit in
 * m_RMPool, which Update ticks. Scale changes go through ScaleTween, which keeps at most one tween
 * per object in m_ScaleTweens, so press and shake replace each other's tween instead of fighting
 * over the scale. m_Presses and m_Shaking remember objects in mid-animation. Clear ends the
 * sequences and empties the pool and these two.
 */
#include "game/core/timed_calls.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"

namespace game {

using engine::GameObject;
using engine::Sequence;
using engine::WeakRef;

void TimedCalls::YieldMethod(float yieldTime, std::function<void()> method) {
  StartSequence(IE_Yield(yieldTime, std::move(method)));
}

void TimedCalls::YieldMethod(std::function<void()> method) { StartSequence(IE_YieldEndOfFrame(std::move(method))); }

// The function is taken by value, so the sequence owns its copy through the wait.
Sequence TimedCalls::IE_Yield(float yieldTime, std::function<void()> method) {
  co_await engine::WaitSeconds{yieldTime};
  if (method) method();
}

Sequence TimedCalls::IE_YieldEndOfFrame(std::function<void()> method) {
  co_await engine::EndOfFrame{};
  if (method) method();
}

void TimedCalls::AddRandom(RM rm) {
  // LastTime counts time already waited. With Min 2 and Max 5, a Duration of 3 and a LastTime of
  // 1.2 bring the first call after about 1.8 s.
  rm.Duration = engine::Random::Range(rm.Min, rm.Max);
  // Props registered in the same frame start out of step.
  rm.LastTime = engine::Random::Range(0.0f, rm.Min);
  m_RMPool.push_back(std::move(rm));
}

void TimedCalls::RandomMethod(GameObject* gameObject, std::function<void()> method, float minDuration,
                           float maxDuration) {
  RM rm;
  rm.Go = gameObject;
  rm.Method = std::move(method);
  rm.Min = minDuration;
  rm.Max = maxDuration;
  AddRandom(std::move(rm));
}

void TimedCalls::RandomMethod(GameObject* gameObject, std::function<void(float)> method, float minDuration,
                           float maxDuration) {
  RM rm;
  rm.Go = gameObject;
  rm.DurMethod = std::move(method);
  rm.Min = minDuration;
  rm.Max = maxDuration;
  AddRandom(std::move(rm));
}

void TimedCalls::Update() {
  const float dt = engine::GameTime().deltaTime;
  const uint64_t clears = m_ClearCount;
  // Callbacks may append entries (handled from the next frame) or Clear the pool.
  size_t count = m_RMPool.size();
  for (size_t i = 0; i < count;) {
    if (!m_RMPool[i].Go) {
      // The next entry slides into slot i, so i stays and count drops by one.
      m_RMPool.erase(m_RMPool.begin() + static_cast<std::ptrdiff_t>(i));
      --count;
      continue;
    }
    if (m_RMPool[i].LastTime > m_RMPool[i].Duration) {
      // Copied out, because a callback that adds an entry may move the pool's storage while the
      // function is running.
      std::function<void()> method = m_RMPool[i].Method;
      std::function<void(float)> durMethod = m_RMPool[i].DurMethod;
      float ended = m_RMPool[i].Duration;
      if (method) method();
      if (durMethod) durMethod(ended);
      // Clear has emptied the pool, so i may lie past its end.
      if (clears != m_ClearCount) return;
      RM& rm = m_RMPool[i];
      rm.Duration = engine::Random::Range(rm.Min, rm.Max);
      rm.LastTime = 0;
    } else {
      m_RMPool[i].LastTime += dt;
    }
    ++i;
  }
}

void TimedCalls::ScaleTween(GameObject* gameObject, engine::Vec3 to, float duration) {
  if (!gameObject) return;
  StopScaleTween(gameObject);
  m_ScaleTweens[gameObject->InstanceId()] = engine::Tweens::Scale(gameObject, to, duration).SetEase(engine::Ease::Linear);
}

void TimedCalls::StopScaleTween(GameObject* gameObject) {
  if (!gameObject) return;
  // Finished tweens are swept on each call, so the map does not fill up with them.
  std::erase_if(m_ScaleTweens, [](auto& entry) { return !entry.second.IsActive(); });
  auto it = m_ScaleTweens.find(gameObject->InstanceId());
  if (it == m_ScaleTweens.end()) return;
  it->second.Kill();
  m_ScaleTweens.erase(it);
}

void TimedCalls::TweenPress(GameObject* gameObject, float duration, float to) {
  if (!gameObject) return;
  StopScaleTween(gameObject);
  const uint64_t id = gameObject->InstanceId();
  auto [it, first] = m_Presses.try_emplace(id);
  // Only the first of overlapping presses reads the scale. A second press at 0.95, on the way from
  // 1 to 0.9, would otherwise make 0.95 the scale to return to.
  if (first) it->second.rest = gameObject->transform().localScale();
  // A new serial for each press makes the delayed steps of earlier ones stop.
  const uint64_t serial = ++it->second.serial;
  const engine::Vec3 rest = it->second.rest;
  ScaleTween(gameObject, rest * to, duration);
  WeakRef<GameObject> target = gameObject;
  // The return starts 0.1 s after the press, whatever the duration. The object is held weakly, as
  // it may be gone by then.
  YieldMethod(0.1f, [this, target, id, serial, rest, duration] {
    auto press = m_Presses.find(id);
    if (press == m_Presses.end() || press->second.serial != serial) return;  // a later press returns it
    if (GameObject* go = target.Get()) ScaleTween(go, rest, duration);
    // The entry lives until the return has had its time, so a press during it still finds the true
    // rest scale.
    YieldMethod(duration, [this, id, serial] {
      auto done = m_Presses.find(id);
      if (done != m_Presses.end() && done->second.serial == serial) m_Presses.erase(done);
    });
  });
}

void TimedCalls::TweenShake(GameObject* gameObject, float delay) {
  if (!gameObject) return;
  const float now = static_cast<float>(engine::GameTime().time);
  // A repeated tap on the same object does not restart its shake, nor does any shake of an
  // object still shaking: it would start from a shaken scale and end there.
  if (tempGo_.Get() == gameObject && now - tempTime_ < 0.5f) return;
  if (!m_Shaking.insert(gameObject->InstanceId()).second) return;
  StartSequence(IE_Shake(gameObject, delay));
}

Sequence TimedCalls::IE_Shake(WeakRef<GameObject> go, float delay) {
  // Read now, since the object may be gone when its id has to be released.
  const uint64_t id = go->InstanceId();
  tempGo_ = go;
  tempTime_ = static_cast<float>(engine::GameTime().time);
  co_await engine::WaitSeconds{delay};
  struct Step {
    float scale, duration;
  };
  // Factors of the scale found after the delay, ending on 1.0 to come back to it. A scale of 2
  // goes to 2.6, 1.8, 2.4, 2.0, 2.1 and 2.0 within 0.45 s.
  static constexpr Step kSteps[] = {{1.3f, 0.1f}, {0.9f, 0.09f}, {1.2f, 0.08f}, {1.0f, 0.07f}, {1.05f, 0.06f}, {1.0f, 0.05f}};
  const engine::Vec3 s = go ? go->transform().localScale() : engine::Vec3::One();
  for (const Step& step : kSteps) {
    // Leaves the loop rather than the sequence, because the id must still be taken out of
    // m_Shaking.
    if (!go) break;
    ScaleTween(go.Get(), s * step.scale, step.duration);
    co_await engine::WaitSeconds{step.duration};
  }
  m_Shaking.erase(id);
}

void TimedCalls::CollectionAnimation(engine::Transform* target, GameObject* go1, GameObject* go2, float y, float time,
                                  float duration, std::function<void()> action) {
  StartSequence(IE_Collection(target ? target->gameObject() : nullptr, go1, go2, y, time, duration, std::move(action)));
}

Sequence TimedCalls::IE_Collection(WeakRef<GameObject> target, WeakRef<GameObject> go1, WeakRef<GameObject> go2, float y,
                                float time, float duration, std::function<void()> action) {
  // Here duration is the wait before the start and time the length of the moves. With 0.5 and 1,
  // go1 leaves at 0.5 s and arrives at 1.5 s; go2 moves by y until 1 s and is back at 1.5 s. Then
  // action runs, even if the objects are gone.
  co_await engine::WaitSeconds{duration};
  if (go1 && target) {
    go1->transform().SetParent(&target->transform(), true);
    engine::Tweens::LocalMove(go1.Get(), {0, 0, 0}, time).SetEase(engine::Ease::Linear);
  }
  if (go2) engine::Tweens::MoveAxisBy(go2.Get(), engine::Axis::Y, y, time / 2).SetEase(engine::Ease::OutQuad);
  co_await engine::WaitSeconds{time / 2};
  if (go2) engine::Tweens::MoveAxisBy(go2.Get(), engine::Axis::Y, -y, time / 2).SetEase(engine::Ease::InCubic);
  co_await engine::WaitSeconds{time / 2};
  if (action) action();
}

int32_t TimedCalls::RandomExcept(int32_t from, int32_t to, int32_t except) {
  // An empty range draws `from`, as the engine's random range does.
  const int64_t values = std::max<int64_t>(1, int64_t{to} - from);
  // The one case with nothing else to draw, where the loop below would never end. From 4 to 5
  // except 4 lands here, while 0 to 3 except 1 gives 0 or 2.
  if (values == 1 && from == except) {
    engine::Log::Warning("RandomExcept: " + std::to_string(from) + " to " + std::to_string(to) +
                    " holds no value other than " + std::to_string(except) + "; it is returned");
    return except;
  }
  int32_t value = engine::Random::Range(from, to);
  while (value == except) value = engine::Random::Range(from, to);
  return value;
}

void TimedCalls::Clear() {
  // Tells an Update whose callback called this to leave its loop.
  ++m_ClearCount;
  m_RMPool.clear();
  StopAllSequences();
  m_Presses.clear();  // their returns were just cancelled
  // Cancelled shakes never reach their own erase, so without this their objects could not shake
  // again.
  m_Shaking.clear();
}

void TimedCalls::CloseFingerGestures(bool isClose) {
  engine::FingerGestures* gestures = engine::FingerGestures::instance();
  // Passing false changes nothing; it does not turn the gestures back on.
  if (gestures && isClose && gestures->enabled()) gestures->SetEnabled(false);
}

void TimedCalls::OpenFingerGestures(bool isOpen) {
  engine::FingerGestures* gestures = engine::FingerGestures::instance();
  // Here too false changes nothing, and gestures already enabled are left alone.
  if (gestures && isOpen && !gestures->enabled()) gestures->SetEnabled(true);
}

void RegisterTimedCalls(engine::Registry& r) {
  r.Register<TimedCalls>("MgrTool")
      .State("m_RMPool", [](const TimedCalls& t) { return static_cast<int>(t.m_RMPool.size()); })
      .State("_TempTime", &TimedCalls::tempTime_);
}

}  // namespace game
