#include "game/props/tap_answer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"

namespace game {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One answer's motion: how long it takes, and where the object stands at time t in [0, 1]
// relative to where it stood when tapped.
struct Motion {
  float seconds = 0;
  float turn = 0;     // degrees about the screen axis
  float lift = 0;     // world units up
  float squashX = 1;  // scale factors
  float squashY = 1;
};

Motion MotionAt(TapAnswer::Answer answer, float t) {
  const float fade = 1 - t;
  switch (answer) {
    case TapAnswer::Answer::Spin: return {0.7f, 360 * (1 - fade * fade)};
    case TapAnswer::Answer::Shake: return {0.6f, 14 * std::sin(t * 4 * kPi) * fade};
    case TapAnswer::Answer::Bounce: {
      const float hop = std::fabs(std::sin(t * 2 * kPi)) * fade;
      return {0.7f, 0, 0.6f * hop, 1 + 0.1f * hop, 1 - 0.1f * hop};
    }
    case TapAnswer::Answer::Wobble: {
      const float w = 0.14f * std::sin(t * 5 * kPi) * fade;
      return {0.8f, 8 * std::sin(t * 3 * kPi) * fade, 0, 1 + w, 1 - w};
    }
    case TapAnswer::Answer::Puff: {
      const float p = 0.25f * std::sin(t * kPi);
      return {0.5f, 0, 0, 1 + p, 1 + p};
    }
    case TapAnswer::Answer::Turn: return {1.0f, -120 * (1 - fade * fade)};
    case TapAnswer::Answer::Hop: {
      const float hop = std::sin(t * kPi);
      return {0.5f, 6 * std::sin(t * 2 * kPi), 0.8f * hop};
    }
    case TapAnswer::Answer::Message: return {0.5f};
  }
  return {};
}

// A body that physics moves is pushed, never placed.
engine::Rigidbody2D* DynamicBody(engine::GameObject* o) {
  auto* body = o->GetComponent<engine::Rigidbody2D>();
  return body && body->bodyType() == engine::RigidbodyType2D::Dynamic ? body : nullptr;
}

}  // namespace

void TapAnswer::Awake() {
  // Colliders on the "Touch" layer are there for fingers only: nothing in the world meets them.
  const int touch = engine::Engine::Current().NameToLayer(kTouchLayer);
  if (gameObject()->layer() == touch)
    for (int other = 0; other < 32; ++other) engine::Physics2D::IgnoreLayerCollision(touch, other, true);
}

engine::GameObject* TapAnswer::Moves() { return moves_ ? moves_.Get() : gameObject(); }

void TapAnswer::OnPress(bool isDown) {
  if (isDown && enabled()) Respond();
}

void TapAnswer::Respond() {
  engine::GameObject* moves = Moves();
  if (m_Answering || !moves) return;
  m_Answering = true;
  ++m_Taps;
  if (!clip_.empty())
    if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(clip_);
  if (!message_.empty()) moves->SendMessage(message_);
  const float seconds = MotionAt(answer_, 0).seconds;
  if (answer_ != Answer::Message) Move(seconds);
  StartSequence(IE_Done(seconds));
}

void TapAnswer::Move(float seconds) {
  engine::GameObject* moves = Moves();
  engine::Rigidbody2D* body = DynamicBody(moves);
  if (body && answer_ == Answer::Hop) {
    const float m = body->mass();
    body->AddForce({0, 7 * m}, engine::ForceMode2D::Impulse);
    body->AddTorque((m_Taps % 2 ? 1.0f : -1.0f) * 0.6f * m, engine::ForceMode2D::Impulse);
    return;
  }
  if (body && answer_ == Answer::Turn) {
    // Faster the way it already turns, up to a cap, however often it is tapped.
    const float v = body->angularVelocity();
    body->SetAngularVelocity(v >= 0 ? std::min(v + 240, 480.0f) : std::max(v - 240, -480.0f));
    return;
  }
  // Physics owns a moving body's place and turn: any other answer only squashes it. And only
  // what the answer moves is written, so that a cloud drifts on and a fish swims on meanwhile.
  const Answer answer = body ? Answer::Wobble : answer_;
  const bool squashes = answer == Answer::Bounce || answer == Answer::Wobble || answer == Answer::Puff;
  const bool turns = !body && answer != Answer::Bounce && answer != Answer::Puff;
  const bool lifts = !body && (answer == Answer::Bounce || answer == Answer::Hop);
  const engine::Transform& t = moves->transform();
  const engine::Vec3 position = t.localPosition();
  const engine::Vec3 angles = t.localEulerAngles();
  const engine::Vec3 scale = t.localScale();
  engine::WeakRef<engine::GameObject> target = moves;
  engine::Tweens::Value(moves, 0, 1, seconds, [=](float k) {
    engine::GameObject* o = target.Get();
    if (!o) return;
    const Motion m = MotionAt(answer, k);
    if (squashes) o->transform().SetLocalScale({scale.x * m.squashX, scale.y * m.squashY, scale.z});
    if (turns) o->transform().SetLocalEulerAngles({angles.x, angles.y, angles.z + m.turn});
    if (lifts) o->transform().SetLocalPosition({position.x, position.y + m.lift, position.z});
  }).SetEase(engine::Ease::Linear);
}

engine::Sequence TapAnswer::IE_Done(float seconds) {
  co_await engine::WaitSeconds{seconds};
  m_Answering = false;
}

void RegisterTapAnswer(engine::Registry& r) {
  r.Register<TapAnswer>("TapAnswer")
      .Enum("_Answer", &TapAnswer::answer_, TapAnswer::kAnswerNames)
      .Field("_Moves", &TapAnswer::moves_)
      .Field("_Message", &TapAnswer::message_)
      .Field("_Clip", &TapAnswer::clip_)
      .State("m_Taps", &TapAnswer::m_Taps)
      .State("m_Answering", &TapAnswer::m_Answering);
}

}  // namespace game
