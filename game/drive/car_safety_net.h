// Catches the car of every adventure when nothing else would: a car thrown outside the
// adventure, or one that a finger drives and that has not moved on for six seconds (on its
// side against a wall, wedged in a dead end) while no prop holds it, is stood on its wheels
// again where it last stood on firm ground (or at the start), and the props are told as
// for any car put back. A child never waits long for a car that cannot go on.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Car;

class CarSafetyNet final : public engine::Behaviour {
 public:
  static constexpr float kStillSeconds = 6;    // of driving without moving on
  static constexpr float kMoveOn = 0.5f;       // world units forward that count as moving on
  static constexpr float kMargin = 10;         // beyond the adventure's ground, left, right and below
  static constexpr float kSkyMargin = 60;      // above it: a jump may fly high, but not for ever
  static constexpr float kStandEvery = 0.25f;  // seconds between looks at where the car stands
  static constexpr float kStandSpacing = 1;    // world units between kept standing places
  static constexpr size_t kStandsKept = 16;
  static constexpr float kBehindStuck = 3;     // a car stuck in place goes back at least this far
  static constexpr float kSameSpot = 2;        // stuck again this close: back to the start
  static constexpr float kCaughtAgain = 1;     // seconds: caught again this soon, back to the start

  // Run-time state.
  engine::WeakRef<Car> m_Car;
  bool m_HasBounds = false;
  engine::Vec2 m_BoundsMin, m_BoundsMax;  // the adventure's ground, without the margins
  float m_StillTime = 0;
  float m_MoveOnFrom = 0;  // x the car must get past, in the direction it is driven
  int m_Direction = 0;     // +1 forward, -1 back, 0 not driven
  float m_StandClock = 0;
  bool m_OnGround = false;  // a wheel touched the fixed ground since the last step
  std::vector<engine::Vec3> m_Stands;
  bool m_StuckBefore = false;
  float m_LastStuckX = 0;
  int m_PutBacks = 0;
  float m_SincePutBack = kCaughtAgain;
  // The wheels whose contacts are watched: the car puts on its record's wheels on its first
  // frame, so the ones it has are looked at every step.
  std::array<engine::WeakRef<engine::Rigidbody2D>, 2> m_Watched;

  // The adventure's ground, from every collider in the scene that is not the car's.
  void MeasureBounds();
  bool OutOfBounds(engine::Vec3 at) const;
  // Where a car caught at `at` is put: the last standing place (behind it when it was
  // stuck there), or the start when there is none or it was stuck at the same spot before.
  engine::Vec3 PutBackPlace(engine::Vec3 at, bool stuck);

  void Start() override;
  void FixedUpdate() override;

 private:
  void WatchWheels(Car& car);
  void KeepStand(const Car& car);
  void PutBack(Car& car, bool stuck);
};

void RegisterCarSafetyNet(engine::Registry& r);

}  // namespace game
