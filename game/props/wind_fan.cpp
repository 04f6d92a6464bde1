/*
 * Blows on the bodies inside a trigger box while the car is there. Start links the box's enter and
 * exit events to OnEnter and OnExit, which keep m_Inside and the count of car colliders; the
 * count's steps from 0 to 1 and from 1 to 0 drive SetState. FixedUpdate moves m_Power towards the
 * state's goal and pushes the bodies, and Update draws blades and gusts from that same m_Power, so
 * force and picture agree.
 */
#include "game/props/wind_fan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void RegisterWindFan(engine::Registry& r) {
  r.Register<WindFan>("WindFan")
      .Field("_Wind", &WindFan::wind_)
      .Field("_Blades", &WindFan::blades_)
      .Field("_Gusts", &WindFan::gusts_)
      .Field("_Force", &WindFan::force_, {0, 60})
      .Field("_Speed", &WindFan::speed_, {0, 50})
      .Field("_CalmTime", &WindFan::calmTime_, {0, 30})
      .Needs({"_Wind"})
      .Check(&WindFan::Fault)
      .EnumState("m_State", &WindFan::m_State, {{"Still", 0}, {"Blowing", 1}, {"Calming", 2}})
      .State("m_Power", &WindFan::m_Power)
      .State("m_Inside", [](const WindFan& f) { return f.m_Inside.Count(); });
}

std::string WindFan::Fault() const {
  const engine::GameObject* area = wind_.Get();
  if (!area) return "";  // reported as a missing _Wind
  const auto* box = area->GetComponent<engine::BoxCollider2D>();
  if (!box || !box->isTrigger()) return "its _Wind has no trigger box to blow through";
  return "";
}

void WindFan::Start() {
  m_MgrScene = CurrentAdventure();
  engine::GameObject* area = wind_.Get();
  if (!area) return;
  // The handlers hold a weak reference, not `this`, because the relay sits on the wind's object
  // and may outlive the fan.
  engine::WeakRef<WindFan> self = this;
  Collider2DEvent* relay = Collider2DEvent::Get(area);
  relay->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (WindFan* f = self.Get()) f->OnEnter(other);
  });
  relay->Event_TriggerExit2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (WindFan* f = self.Get()) f->OnExit(other);
  });
}

void WindFan::OnEnter(engine::Collider2D* other) {
  m_Inside.Enter(other);
  // Everything that enters is pushed, but only the car's colliders are counted. The car can have
  // several, so only the first one in starts the fan and only the last one out calms it.
  if (CarByCollider(m_MgrScene, other) && ++m_CarColliders == 1) SetState(State::Blowing);
}

void WindFan::OnExit(engine::Collider2D* other) {
  m_Inside.Exit(other);
  if (CarByCollider(m_MgrScene, other) && m_CarColliders > 0 && --m_CarColliders == 0) SetState(State::Calming);
}

void WindFan::SetState(State state) {
  if (state == m_State) return;
  const State previous = m_State;
  m_State = state;
  MgrAudio* audio = Mgr::Audio();
  switch (state) {
    case State::Blowing:
      // The sound stops only in Still, so a car that comes back during Calming finds it already
      // started, and it must not be started twice.
      if (previous == State::Still && audio) audio->Play("fan_blow", true, 0.6f);
      if (Car* car = CarOf(m_MgrScene)) car->Wind();
      break;
    case State::Calming:
      break;
    case State::Still:
      m_Power = 0;
      if (audio) audio->Stop("fan_blow");
      break;
  }
}

void WindFan::FixedUpdate() {
  const float dt = engine::GameTime().fixedDeltaTime;
  // With a step of 0.02 s the power grows by 0.02 / 0.5 = 0.04, so full blow takes 25 steps.
  if (m_State == State::Blowing) m_Power = std::min(1.0f, m_Power + dt / kSpinUp);
  if (m_State == State::Calming) {
    m_Power = calmTime_ > 0 ? m_Power - dt / calmTime_ : 0;
    // Still sets m_Power to 0, so a value that fell below 0 never reaches the push or the drawing.
    if (m_Power <= 0) SetState(State::Still);
  }
  const engine::GameObject* area = wind_.Get();
  if (m_Power <= 0 || !area) return;
  const engine::Vec3 right = area->transform().right();
  const engine::Vec2 axis{right.x, right.y};
  for (engine::Rigidbody2D* body : m_Inside.Dynamic()) {
    const engine::Vec2 v = body->velocity();
    // Only the speed along the axis counts, found by the dot product. Multiplying by the mass
    // gives light and heavy bodies the same acceleration.
    body->AddForce(axis * (Push(v.x * axis.x + v.y * axis.y) * body->mass()));
  }
}

float WindFan::Push(float along) const {
  if (speed_ <= 0) return 0;
  // With force 20, speed 12 and full power, a body at rest gets 20, one at 6 gets 10, one at 12 or
  // more gets 0, and one at -5 is clamped to 20.
  return force_ * m_Power * std::clamp(1 - along / speed_, 0.0f, 1.0f);
}

void WindFan::Update() {
  const float dt = engine::GameTime().deltaTime;
  if (engine::GameObject* turning = blades_.Get()) {
    engine::Vec3 e = turning->transform().localEulerAngles();
    e.z = std::fmod(e.z - kTurn * m_Power * dt, 360.0f);
    turning->transform().SetLocalEulerAngles(e);
  }
  // The gusts are children of the wind: they stream along its box from the mouth to the far
  // end and start again, and show only as much as it blows.
  const engine::GameObject* area = wind_.Get();
  const auto* box = area ? area->GetComponent<engine::BoxCollider2D>() : nullptr;
  // A box without width would make the fmod below divide by zero.
  if (!box || box->size().x <= 0) return;
  const float from = box->offset().x - box->size().x / 2, length = box->size().x;
  for (auto& gust : gusts_) {
    engine::GameObject* g = gust.Get();
    if (!g) continue;
    if (auto* sprite = g->GetComponent<engine::SpriteRenderer>()) sprite->color.a = m_Power;
    engine::Vec3 p = g->transform().localPosition();
    // For a box from -3 to 3, a gust at 2.9 moving 0.15 is 6.05 along, wraps to 0.05 and lands at
    // -2.95.
    float along = std::fmod(p.x - from + kGustSpeed * m_Power * dt, length);
    // fmod keeps the sign, so a gust placed before the mouth needs one length added.
    if (along < 0) along += length;
    p.x = from + along;
    g->transform().SetLocalPosition(p);
  }
}

}  // namespace game
