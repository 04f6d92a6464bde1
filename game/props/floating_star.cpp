#include "game/props/floating_star.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"

namespace game {

namespace {

// The pull home works like a soft spring with a brake: a pushed star swings back within a
// few seconds and comes to rest without overshooting much.
constexpr float kPull = 3;   // per second squared, per unit of distance
constexpr float kBrake = 2;  // per second
constexpr float kSpin = 540;  // degrees per second given by a bump

}  // namespace

void RegisterFloatingStar(engine::Registry& r) {
  r.Register<FloatingStar>("FloatingStar")
      .Field("_Drift", &FloatingStar::drift_, {0, 5})
      .Field("_TwinkleTime", &FloatingStar::twinkleTime_, {0.1f, 10})
      .Field("_Glow", &FloatingStar::glow_)
      .Check(&FloatingStar::Fault)
      .EnumState("m_State", &FloatingStar::m_State, {{"Drifting", 0}, {"Twinkling", 1}})
      .State("m_Home", &FloatingStar::m_Home)
      .State("m_Twinkles", &FloatingStar::m_Twinkles);
}

std::string FloatingStar::Fault() const {
  const auto* body = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!body) return "a floating star needs a Rigidbody2D on its own object";
  if (body->bodyType() != engine::RigidbodyType2D::Dynamic) return "a floating star's body must be dynamic to drift";
  // It floats by having no weight, so a low-gravity zone around it leaves it as it is.
  if (body->gravityScale() != 0) return "a floating star's body must have gravity scale 0 to float";
  return "";
}

void FloatingStar::Awake() {
  // A finger's tap sets it twinkling as a bump does (its TapAnswer sends the message).
  OnMessage("Twinkle", [this](const engine::MessageArg&) { SetState(State::Twinkling); });
}

void FloatingStar::Start() {
  m_Home = transform().position();
  m_Phase = engine::Random::Range(0.0f, 6.2831853f);
  m_Body = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (engine::SpriteRenderer* halo = glow_.Get()) halo->SetEnabled(false);
  engine::WeakRef<FloatingStar> self = this;
  Collider2DEvent::Get(gameObject())->Event_ColliderEnter2D.Subscribe([self](engine::GameObject*, const engine::Collision2D&) {
    if (FloatingStar* s = self.Get()) s->SetState(State::Twinkling);
  });
}

engine::Vec2 FloatingStar::DriftPoint(double t) const {
  const float a = static_cast<float>(t) * 0.6f + m_Phase;
  return {m_Home.x + drift_ * std::cos(a), m_Home.y + drift_ * 0.6f * std::sin(1.3f * a)};
}

void FloatingStar::SetState(State state) {
  if (state == m_State) return;
  m_State = state;
  engine::SpriteRenderer* halo = glow_.Get();
  if (state == State::Drifting) {
    if (halo) halo->SetEnabled(false);
    return;
  }
  ++m_Twinkles;
  m_TwinkleLeft = twinkleTime_;
  if (halo) {
    halo->SetEnabled(true);
    if (TimedCalls* tool = Mgr::Tool()) tool->TweenPress(halo->gameObject(), 0.3f, 1.4f);
  }
  if (engine::Rigidbody2D* body = m_Body.Get()) body->SetAngularVelocity(engine::Random::Value() > 0.5f ? kSpin : -kSpin);
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("star_twinkle", 0.8f);
}

void FloatingStar::FixedUpdate() {
  engine::Rigidbody2D* body = m_Body.Get();
  if (!body) return;
  const engine::Vec2 to = DriftPoint(engine::GameTime().time) - body->position();
  body->AddForce((to * kPull - body->velocity() * kBrake) * body->mass());
}

void FloatingStar::Update() {
  if (m_State != State::Twinkling) return;
  m_TwinkleLeft -= engine::GameTime().deltaTime;
  if (engine::SpriteRenderer* halo = glow_.Get())
    halo->color.a = 0.6f + 0.4f * std::cos(m_TwinkleLeft * 12);
  if (m_TwinkleLeft <= 0) SetState(State::Drifting);
}

}  // namespace game
