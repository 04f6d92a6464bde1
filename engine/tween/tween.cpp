/*
 * Builds tween records and hands them to the TweenSystem, which holds the owning pointers; a Tween
 * handle keeps only a weak one. Setters on a handle whose record is gone do nothing but still
 * return the handle, so chains keep working. Tweens of an object store just the request here,
 * because the system reads their start values when they begin to move. The stop and query
 * functions use Find(), so they do not create a system just to learn that nothing runs.
 */
#include "engine/tween/tween.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
  if (auto d = m_data.lock()) d->ease = ease;
  return *this;
}

Tween& Tween::SetEase(std::string_view name) { return SetEase(EaseByName(name)); }

Tween& Tween::SetDelay(float seconds) {
  if (auto d = m_data.lock()) d->delayLeft = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto d = m_data.lock()) {
    // Any negative count is stored as -1, the endless mark, and 0 becomes 1, so a finite tween
    // makes at least one pass.
    d->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    d->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (auto d = m_data.lock()) d->realTime = realTime;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  // The start turns the speed into a duration once, so the flag is frozen from then on.
  if (auto d = m_data.lock())
    if (!d->started) d->speedBased = speedBased;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto d = m_data.lock()) d->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const {
  auto d = m_data.lock();
  return d && !d->dead;
}

void Tween::Kill(bool complete) {
  auto d = m_data.lock();
  if (!d) return;
  if (auto* system = TweenSystem::Find()) system->Kill(*d, complete);
}

namespace Tweens {

namespace {

// Single numbers travel in request.x whatever the axis. Without a live object the result is an
// empty handle, on which later setters have no effect.
Tween Make(TweenKind kind, GameObject* target, Vec3 request, float duration, const char* what, Axis axis = Axis::X) {
  if (!target || !target->IsAlive()) {
    Log::Warning(std::string(what) + " tween without an object: nothing moves");
    return Tween();
  }
  auto t = std::make_shared<TweenData>();
  t->kind = kind;
  t->target = target;
  // Tells a tween that lost its object from a Value tween that never had an owner; both have an
  // empty target.
  t->bound = true;
  t->request = request;
  t->axis = axis;
  t->duration = duration > 0 ? duration : 0;
  return TweenSystem::Get().Add(std::move(t));
}

}  // namespace

Tween Move(GameObject* target, Vec3 p, float duration) { return Make(TweenKind::Move, target, p, duration, "Move"); }
Tween MoveBy(GameObject* target, Vec3 d, float duration) { return Make(TweenKind::MoveBy, target, d, duration, "MoveBy"); }

Tween MoveAxis(GameObject* target, Axis axis, float value, float duration) {
  return Make(TweenKind::MoveAxis, target, {value, 0, 0}, duration, "MoveAxis", axis);
}

Tween MoveAxisBy(GameObject* target, Axis axis, float delta, float duration) {
  return Make(TweenKind::MoveAxisBy, target, {delta, 0, 0}, duration, "MoveAxisBy", axis);
}

Tween LocalMove(GameObject* target, Vec3 p, float duration) {
  return Make(TweenKind::LocalMove, target, p, duration, "LocalMove");
}
Tween RotateZ(GameObject* target, float degrees, float duration) {
  return Make(TweenKind::RotateZ, target, {degrees, 0, 0}, duration, "RotateZ");
}
Tween Scale(GameObject* target, Vec3 s, float duration) { return Make(TweenKind::Scale, target, s, duration, "Scale"); }
Tween Fade(GameObject* target, float alpha, float duration) {
  return Make(TweenKind::Fade, target, {alpha, 0, 0}, duration, "Fade");
}

// The start reads nothing from the scene for this kind, so both ends are filled in here. With a
// null owner the tween is unbound, and Kill(owner) cannot reach it.
Tween Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto t = std::make_shared<TweenData>();
  t->kind = TweenKind::Value;
  t->target = owner;
  t->bound = owner != nullptr;
  t->from.x = from;
  t->to.x = to;
  t->request.x = to;
  t->duration = duration > 0 ? duration : 0;
  t->onValue = std::move(onUpdate);
  return TweenSystem::Get().Add(std::move(t));
}

int Kill(GameObject* target, bool complete) {
  auto* system = TweenSystem::Find();
  return system ? system->Kill(target, complete) : 0;
}

int KillAll() {
  auto* system = TweenSystem::Find();
  return system ? system->KillAll() : 0;
}

bool IsTweening(GameObject* target) {
  auto* system = TweenSystem::Find();
  return system && system->IsTweening(target);
}

int RunningCount() {
  auto* system = TweenSystem::Find();
  return system ? system->runningCount() : 0;
}

}  // namespace Tweens
}  // namespace engine
