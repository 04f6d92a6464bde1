// Tweens: a value of a scene object (position, rotation, scale, alpha) or any
// number driven from its current value to a target over a duration, with a named
// ease (default outExpo), an optional delay, loops and a completion callback.
//
//   Tweens::Move(piece, slot->transform().position(), 0.3f);
//   Tweens::Move(carry, p, 30.0f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] { ... });
//   Tweens::RotateZ(pole, 147, 0.3f);                       // the short way round
//   Tweens::LocalMove(pickUp, up, 1).SetEase("linear").SetLoops(-1, LoopType::PingPong);
//   Tweens::Kill(piece);                                     // stop every tween of the piece
//
// A tween holds its object through a weak reference and ends silently (no
// callback) once the object is destroyed. Tweens advance after the frame's
// updates, by scaled game time unless SetRealTime(); a tween made in a frame first
// moves in the next one, and the start values are read when it starts moving
// (after its delay). The last step lands exactly on the end value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace engine {

class GameObject;
struct TweenData;

enum class LoopType { Restart, PingPong };
enum class Axis { X, Y, Z };

// Handle of a tween; reads inactive once the tween has ended or was stopped.
class Tween final {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetEase(std::string_view name);
  Tween& SetDelay(float seconds);
  // Number of passes (-1: forever); ping-pong passes alternate direction.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Advance by real time, also while the game's time scale is 0.
  Tween& SetRealTime(bool realTime = true);
  // Read the duration as a speed: world units (degrees, scale units) per second.
  Tween& SetSpeedBased(bool speedBased = true);
  // Runs once after the last pass; never for endless loops or destroyed objects.
  Tween& OnComplete(std::function<void()> callback);

  bool IsActive() const;
  // Stops it; with `complete`, it first jumps to its end and runs its callback.
  void Kill(bool complete = false);

 private:
  friend class TweenSystem;
  explicit Tween(std::weak_ptr<TweenData> data) : m_data(std::move(data)) {}
  std::weak_ptr<TweenData> m_data;
};

namespace Tweens {

// World position.
Tween Move(GameObject* target, Vec3 worldPosition, float duration);
// World position plus `delta` (as read at the start).
Tween MoveBy(GameObject* target, Vec3 delta, float duration);
// One world axis only, to a value or by an amount; the other axes stay free.
Tween MoveAxis(GameObject* target, Axis axis, float value, float duration);
Tween MoveAxisBy(GameObject* target, Axis axis, float delta, float duration);
// Local position.
Tween LocalMove(GameObject* target, Vec3 localPosition, float duration);
// World rotation about the screen axis, in degrees, turning the short way (ShortWayEndAngle).
Tween RotateZ(GameObject* target, float degrees, float duration);
// Local scale.
Tween Scale(GameObject* target, Vec3 localScale, float duration);
// Alpha of the object's colour field (its renderer's "color"); an object without one ends at once.
Tween Fade(GameObject* target, float alpha, float duration);
// A number from `from` to `to`, handed to `onUpdate` each frame. With an owner,
// the tween ends silently when the owner is destroyed and Kill(owner) stops it.
Tween Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate);

// Stops every tween of the object (optionally completing each); returns how many.
int Kill(GameObject* target, bool complete = false);
int KillAll();
bool IsTweening(GameObject* target);
int RunningCount();

}  // namespace Tweens
}  // namespace engine
