/*
 * Checks the car at each physics step and decides when and where it is stood up again. Start
 * measures the scene's ground; FixedUpdate then tests the bounds, notes standing places and last
 * counts the time driven without progress. Between steps, the wheel contacts subscribed in
 * WatchWheels set m_OnGround, which the next step reads and clears. Both ways of being caught end
 * in PutBack, which chooses a place through PutBackPlace, resets the counters and leaves the move
 * itself to Car::PutBack.
 */
#include "game/drive/car_safety_net.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace game {

namespace {

constexpr float kUpright = 25;  // degrees from level at most, to count as standing on its wheels

// Gives the lean as 0 to 180 degrees to either side, whether the engine reports 350 or -10: both
// come out as 10.
float Tilt(const engine::Transform& t) {
  float a = std::fmod(t.eulerAngles().z, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return std::fabs(a);
}

// A car that has arrived or is about to is left alone, even when it stands still.
bool Finishing(const Car& car) {
  return car.GetDriveState() == Car::DriveState::Arrived || car.GetDriveState() == Car::DriveState::PreArrived;
}

}  // namespace

// The bounds are taken once, at the start. Ground that appears or moves further out later does not
// widen them unless MeasureBounds runs again.
void CarSafetyNet::Start() {
  m_Car = gameObject()->GetComponent<Car>();
  MeasureBounds();
}

void CarSafetyNet::MeasureBounds() {
  m_HasBounds = false;
  engine::Scene* scene = gameObject()->scene();
  const engine::Transform* own = &transform();
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject* o) {
        if (o->scene() != scene || o->transform().IsChildOf(own)) return;
        for (engine::Collider2D* c : o->GetComponents<engine::Collider2D>()) {
          engine::Vec2 lo, hi;
          if (!c->WorldBounds(lo, hi)) continue;
          // The first box is copied and not merged, so the corners' starting values cannot stretch
          // the bounds.
          if (!m_HasBounds) {
            m_BoundsMin = lo;
            m_BoundsMax = hi;
            m_HasBounds = true;
            continue;
          }
          m_BoundsMin = {std::min(m_BoundsMin.x, lo.x), std::min(m_BoundsMin.y, lo.y)};
          m_BoundsMax = {std::max(m_BoundsMax.x, hi.x), std::max(m_BoundsMax.y, hi.y)};
        }
      },
      /*includeInactive=*/false);
}

bool CarSafetyNet::OutOfBounds(engine::Vec3 at) const {
  // Has to come first: comparisons with NaN are false, so a broken position would otherwise pass
  // as inside. It is also the only test left when no collider was found.
  if (!(std::isfinite(at.x) && std::isfinite(at.y))) return true;
  if (!m_HasBounds) return false;
  // For ground from x 0 to 200 and y -5 to 20, the car is out left of -10, right of 210, below -15
  // or above 80.
  return at.x < m_BoundsMin.x - kMargin || at.x > m_BoundsMax.x + kMargin || at.y < m_BoundsMin.y - kMargin ||
         at.y > m_BoundsMax.y + kSkyMargin;
}

void CarSafetyNet::WatchWheels(Car& car) {
  engine::WeakRef<CarSafetyNet> self = this;
  for (size_t i = 0; i < m_Watched.size(); ++i) {
    engine::Rigidbody2D* wheel = car.m_Wheels[i].Get();
    // A wheel already watched is skipped; without this test a new handler would be added at every
    // step.
    if (!wheel || wheel == m_Watched[i].Get()) continue;
    m_Watched[i] = wheel;
    Collider2DEvent::Get(wheel->gameObject())
        ->Event_ColliderStay2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
          CarSafetyNet* net = self.Get();
          if (!net || !c.gameObject || c.gameObject->CompareTag("Tether")) return;
          // Ground that nothing moves: a place to stand the car on again later.
          // (The report's rigidbody is the other side's; its otherRigidbody is the wheel.)
          if (!c.rigidbody || c.rigidbody->bodyType() == engine::RigidbodyType2D::Static)
            net->m_OnGround = true;
        });
  }
}

void CarSafetyNet::KeepStand(const Car& car) {
  const engine::Vec3 at = car.transform().position();
  if (!m_Stands.empty()) {
    const engine::Vec3 last = m_Stands.back();
    // Measured only against the newest place, so a car that waits or rocks on the spot does not
    // fill the list with copies of it.
    if (std::hypot(at.x - last.x, at.y - last.y) < kStandSpacing) return;
  }
  // The oldest place makes room for the new one, so on a long drive the front of the list is no
  // longer near the start.
  if (m_Stands.size() == kStandsKept) m_Stands.erase(m_Stands.begin());
  m_Stands.push_back(at);
}

engine::Vec3 CarSafetyNet::PutBackPlace(engine::Vec3 at, bool stuck) {
  // Caught again at once, the place it stood was no good either.
  const bool sameSpot = (stuck && m_StuckBefore && std::fabs(at.x - m_LastStuckX) < kSameSpot) ||
                        m_SincePutBack < kCaughtAgain;
  // Noted after the comparison above; the other way round, each stuck car would match its own
  // position.
  if (stuck) {
    m_StuckBefore = true;
    m_LastStuckX = at.x;
  }
  // Searches from the newest place back. A car stuck at x 20 with places at 12, 16, 18 and 19
  // skips 19 and 18, which are closer than 3, and goes to 16. A car that left the bounds takes the
  // newest place at once.
  if (!sameSpot)
    for (auto it = m_Stands.rbegin(); it != m_Stands.rend(); ++it)
      if (!stuck || std::fabs(it->x - at.x) >= kBehindStuck) return *it;
  // Falls back to the scene's start position, then to the oldest place kept, and last to where the
  // car is now.
  MS_Exp* exp = dynamic_cast<MS_Exp*>(Mgr::Scene());
  if (exp && exp->carPos_) return exp->carPos_->transform().position();
  return m_Stands.empty() ? at : m_Stands.front();
}

void CarSafetyNet::PutBack(Car& car, bool stuck) {
  const engine::Vec3 from = car.transform().position();
  const engine::Vec3 to = PutBackPlace(from, stuck);
  ++m_PutBacks;
  auto place = [](engine::Vec3 p) { return "x " + std::to_string(p.x) + ", y " + std::to_string(p.y); };
  engine::Log::Info((stuck ? "The car has not moved on for " + std::to_string(static_cast<int>(kStillSeconds)) + " s"
                          : std::string("The car left the adventure")) + " at " +
                    place(from) + ": it stands again at " + place(to));
  // Standing places past the one it goes back to lead to where it was caught.
  while (!m_Stands.empty() && !(m_Stands.back() == to)) m_Stands.pop_back();
  // Direction 0 matches neither way of driving, so the next driven step sets a new mark to move on
  // from. The time since the put back starts at 0 and makes another catch within a second count as
  // the same trouble.
  m_StillTime = 0;
  m_Direction = 0;
  m_SincePutBack = 0;
  car.PutBack(to);
}

void CarSafetyNet::FixedUpdate() {
  Car* car = m_Car.Get();
  // Takes the contacts reported since the last step and clears the flag before any return, so an
  // old contact cannot count later.
  const bool onGround = m_OnGround;
  m_OnGround = false;
  if (!car || !car->m_Rigidbody || Finishing(*car)) return;
  WatchWheels(*car);
  const float dt = engine::GameTime().fixedDeltaTime;
  m_SincePutBack += dt;
  const engine::Vec3 at = car->transform().position();
  if (OutOfBounds(at)) {
    PutBack(*car, false);
    return;
  }

  const bool free = car->GetControlState() == Car::ControlState::PlayerControl && car->GetDriveMode() == Car::DriveMode::Default;
  m_StandClock += dt;
  if (m_StandClock >= kStandEvery) {
    m_StandClock = 0;
    // A place is kept only when the player is in control, a wheel is on fixed ground, the car's
    // own contact flag agrees and it leans less than 25 degrees.
    if (free && onGround && car->m_TouchCollider && Tilt(car->transform()) < kUpright) KeepStand(*car);
  }

  // Only a car that a finger drives and no prop holds can be stuck; time off the finger
  // pauses the count, so lifting and pressing again does not hide a car that cannot go on.
  // A braked car waits for the next touch: the finger that is down does not drive it.
  const Car::DriveState state = car->GetDriveState();
  const bool driven = state == Car::DriveState::Forward || state == Car::DriveState::Back;
  if (!free || !driven || engine::Gestures::fingerCount() == 0) return;
  const int direction = state == Car::DriveState::Back ? -1 : 1;
  // Progress counts only in the direction driven. From a mark at x 10, driving forward must reach
  // 10.5 and driving back 9.5; sliding the other way does not help. Changing direction sets a new
  // mark and restarts the six seconds.
  if (direction != m_Direction || direction * (at.x - m_MoveOnFrom) >= kMoveOn) {
    m_Direction = direction;
    m_MoveOnFrom = at.x;
    m_StillTime = 0;
    return;
  }
  m_StillTime += dt;
  if (m_StillTime >= kStillSeconds) PutBack(*car, true);
}

void RegisterCarSafetyNet(engine::Registry& r) {
  using N = CarSafetyNet;
  r.Register<N>("CarSafetyNet")
      .State("m_HasBounds", &N::m_HasBounds)
      .State("m_BoundsMin", &N::m_BoundsMin)
      .State("m_BoundsMax", &N::m_BoundsMax)
      .State("m_StillTime", &N::m_StillTime)
      .State("m_Stands", [](const N& n) { return static_cast<int>(n.m_Stands.size()); })
      .State("m_PutBacks", &N::m_PutBacks);
}

}  // namespace game
