/*
 * Throws the car off a sprung plank and keeps the coil pictures stretched under it. Start checks
 * the coil columns and remembers their x positions, and FixedUpdate spreads the pieces while the
 * plank's sprite is visible. Separately, OnEnter judges the car's speed and runs a timed sequence:
 * a light plank, then a heavy one, then an impulse on the car. Faulty columns stop only the coil
 * layout; the trigger is still subscribed.
 */
#include "game/props/springboard.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

float Now() { return static_cast<float>(engine::GameTime().time); }

}  // namespace

// The size test comes first, so 1 is reported as too few and not as odd. A count of 3 fails as
// unpaired, and 4 gives an empty string.
std::string Springboard::ColumnFault(std::size_t count) {
  if (count < 2) return "a spring column needs at least two coil pieces, not " + std::to_string(count);
  if (count % 2 != 0) return "a spring column holds its coil pieces in pairs, not " + std::to_string(count);
  return {};
}

// Reports both columns at once, joined by "; ", each message led by its setting's key.
std::string Springboard::Fault() const {
  std::string fault;
  for (auto [name, column] : {std::pair{"_LeftSprings", &leftSprings_}, std::pair{"_RightSprings", &rightSprings_}})
    if (std::string f = ColumnFault(column->size()); !f.empty()) fault += (fault.empty() ? "" : "; ") + std::string(name) + ": " + f;
  return fault;
}

void Springboard::Start() {
  m_MgrScene = Adventure();
  if (std::string fault = Fault(); !fault.empty()) {
    m_Inert = true;
    engine::Log::Warning("The springboard \"" + gameObject()->Path() + "\" lays out no springs: " + fault);
  } else {
    // front() needs a column that is not empty, which the Fault check above guarantees on this
    // branch.
    if (auto* first = leftSprings_.front().Get()) m_LeftX = first->transform().position().x;
    if (auto* first = rightSprings_.front().Get()) m_RightX = first->transform().position().x;
  }
  engine::WeakRef<Springboard> self = this;
  if (enterTri_)
    Collider2DEvent::Get(enterTri_.Get())->Event_TriggerEnter2D.Subscribe(
        [self](engine::GameObject*, engine::Collider2D* other) {
          if (Springboard* board = self.Get(); board && other && other->IsAlive()) board->OnEnter(other->gameObject());
        });
}

void Springboard::FixedUpdate() {
  if (bridgeSprite_ && bridgeSprite_->isVisible()) LayOutSprings();
}

// Each pair sits in the middle of an equal slice of the height. With the plank at y 5, the foot at
// y 2 and 6 pieces, there are 3 slices of 1, and the pairs go to 4.5, 3.5 and 2.5.
void Springboard::LayOutSprings() {
  if (m_Inert || !bridge_ || !bottom_) return;
  const float plankY = bridge_->transform().position().y;
  const float h = plankY - bottom_->transform().position().y;
  const std::size_t pairs = leftSprings_.size() / 2;
  // Keeps the division below from dividing by zero.
  if (pairs == 0) return;
  const float s = h / static_cast<float>(pairs);
  auto place = [&](const std::vector<engine::WeakRef<engine::GameObject>>& column, float x) {
    for (std::size_t i = 0; i < column.size(); ++i) {
      engine::GameObject* piece = column[i].Get();
      if (!piece) continue;
      // Integer division gives both pieces of a pair the same slice: 0 and 1 give 0, 2 and 3 give
      // 1. A piece that is gone leaves its place empty and the others do not shift.
      const float k = static_cast<float>(i / 2);
      piece->transform().SetPosition({x, plankY - s / 2 - s * k, 0});
    }
  };
  place(leftSprings_, m_LeftX);
  place(rightSprings_, m_RightX);
}

void Springboard::OnEnter(engine::GameObject* other) {
  Car* car = CarByObject(m_MgrScene, other);
  if (!car || !car->m_Rigidbody) return;
  const engine::Vec2 v = car->m_Rigidbody->velocity();
  const bool fromDown = v.y < -3;
  // A fall counts as a reason to throw only when downTri_ is set, but speed to the right always
  // does. Both wait until more than 3 s have passed since the last throw.
  if ((v.x > 2 || (downTri_ && fromDown)) && Now() - m_Time > 3) {
    m_Time = Now();
    SetBridgeMass(10);
    engine::WeakRef<Springboard> self = this;
    engine::WeakRef<Car> thrown = car;
    // Falling lowers the share even when the sideways speed caused the throw: at velocity (5, -4)
    // an addForce_ of (0, 1000) becomes (0, 300).
    const float share = fromDown ? 0.3f : 1.0f;
    TimedCalls* tool = Mgr::Tool();
    if (!tool) return;
    tool->YieldMethod(0.5f, [self, thrown, share] {
      Springboard* board = self.Get();
      if (!board) return;
      // The plank turns heavy 0.5 s after the touch, and the impulse follows 0.1 s later, 0.6 s in
      // all. The car and the board are looked up again at each step that uses them, as either may
      // be gone by then.
      board->SetBridgeMass(board->upMass_);
      if (TimedCalls* later = Mgr::Tool())
        later->YieldMethod(0.1f, [self, thrown, share] {
          Springboard* sprung = self.Get();
          Car* flying = thrown.Get();
          if (sprung && flying && flying->m_Rigidbody)
            flying->m_Rigidbody->AddForce(sprung->addForce_ * share, engine::ForceMode2D::Impulse);
        });
    });
    return;
  }
  // Reached by a car that is too slow, and by a fast one that comes back within the 3 s.
  SetBridgeMass(300);
}

void Springboard::SetBridgeMass(float mass) {
  if (!bridge_) return;
  if (auto* body = bridge_->GetComponent<engine::Rigidbody2D>()) body->SetMass(mass);
}

void RegisterSpringboard(engine::Registry& r) {
  // The spring columns are not listed in Needs; an empty one is caught by Fault, which asks for at
  // least two pieces.
  r.Register<Springboard>("Springboard")
      .Field("_LeftSprings", &Springboard::leftSprings_)
      .Field("_RightSprings", &Springboard::rightSprings_)
      .Field("_EnterTri", &Springboard::enterTri_)
      .Field("_Bottom", &Springboard::bottom_)
      .Field("_Bridge", &Springboard::bridge_)
      .Field("_BridgeSprite", &Springboard::bridgeSprite_)
      .Field("_UpMass", &Springboard::upMass_, {0, 100000})
      .Field("_AddForce", &Springboard::addForce_, {-100000, 100000})
      .Field("_DownTri", &Springboard::downTri_)
      .State("m_LeftX", &Springboard::m_LeftX)
      .State("m_RightX", &Springboard::m_RightX)
      .State("m_Time", &Springboard::m_Time)
      .Needs({"_EnterTri", "_Bottom", "_Bridge"})
      .Check([](const Springboard& s) { return s.Fault(); });
}

}  // namespace game
