/*
 * Runs the mushroom's cycle as a chain of timed calls. Start records the rest positions and arms
 * the random Open; Open starts the animation, whose event arrives as the AE_Open message; AE_Open
 * throws the top and the items and schedules PutLandBack, the fades and Reset. m_IsOpen is set in
 * Open and cleared in Reset, so Open cannot start a second cycle while one runs.
 */
#include "game/props/mushroom.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/props/adventure_car.h"

namespace game {

namespace {

constexpr float kLandBackAfter = 0.3f;  // seconds the top is free to fly
constexpr float kFadeOutAfter = 0.9f;
// Items start to fade at 0.9 and take 0.3 seconds, so they are invisible at 1.2, just when Reset
// moves them back.
constexpr float kCloseAfter = 1.2f;

}  // namespace

void Mushroom::Awake() {
  OnMessage("Open", [this](const engine::MessageArg&) { Open(); });
  OnMessage("AE_Open", [this](const engine::MessageArg&) { AE_Open(); });
}

void Mushroom::Start() {
  if (land_) m_LandPos = land_->transform().position();
  m_StartPos.clear();
  // An empty entry still gets a zero position, so that both lists keep the same indexes for Reset.
  for (auto& item : items_) m_StartPos.push_back(item ? item->transform().position() : engine::Vec3{});
  engine::WeakRef<Mushroom> self = this;
  if (TimedCalls* tool = Mgr::Tool()) tool->RandomMethod(gameObject(), [self] {
      if (Mushroom* m = self.Get()) m->Open();
    }, 2, 5);
}

void Mushroom::Open() {
  if (m_IsOpen || !RendererVisible(gameObject())) return;
  m_IsOpen = true;
  if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->Play("Open");
  if (MgrAudio* audio = Mgr::Audio())
    audio->RandomPlay({"cartoon_pop_1", "cartoon_pop_2", "cartoon_pop_3", "cartoon_pop_4"});
}

void Mushroom::AE_Open() {
  TimedCalls* tool = Mgr::Tool();
  engine::WeakRef<Mushroom> self = this;
  if (engine::GameObject* land = land_.Get())
    if (auto* body = land->GetComponent<engine::Rigidbody2D>()) {
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
      // Scaling by mass gives the same jump to a light and a heavy top: with mass 2 the impulse is
      // 12, and 12 / 2 is again 6 units per second. The body must be dynamic first, since a
      // kinematic one ignores forces.
      body->AddForce({0, 6 * body->mass()}, engine::ForceMode2D::Impulse);
      if (tool) tool->YieldMethod(kLandBackAfter, [self] {
          if (Mushroom* m = self.Get()) m->PutLandBack();
        });
    }
  for (auto& weak : items_) {
    engine::Rigidbody2D* item = weak.Get();
    if (!item) continue;
    item->SetBodyType(engine::RigidbodyType2D::Dynamic);
    const float x = static_cast<float>(engine::Random::Range(-3, 3));
    const float y = static_cast<float>(engine::Random::Range(10, 13));
    item->AddForce({x, y}, engine::ForceMode2D::Impulse);
    engine::Tweens::Fade(item->gameObject(), 1, 0.3f);
    // The item may be destroyed before the fade is due, so the delayed call holds it weakly.
    engine::WeakRef<engine::GameObject> go = item->gameObject();
    if (tool) tool->YieldMethod(kFadeOutAfter, [go] {
        if (engine::GameObject* g = go.Get()) engine::Tweens::Fade(g, 0, 0.3f);
      });
  }
  // One close for the whole mushroom, also when it has no items: it must not stay open.
  if (tool) tool->YieldMethod(kCloseAfter, [self] {
      if (Mushroom* m = self.Get()) m->Reset();
    });
}

void Mushroom::PutLandBack() {
  engine::GameObject* land = land_.Get();
  if (!land) return;
  if (auto* body = land->GetComponent<engine::Rigidbody2D>()) {
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // A kinematic body goes on moving at its last velocity, so the change of type alone would let
    // the top drift away.
    body->SetVelocity({0, 0});
  }
  land->transform().SetPosition(m_LandPos);
}

void Mushroom::Reset() {
  m_IsOpen = false;
  // The second bound covers a list of positions shorter than the items, as before Start has filled
  // it.
  for (size_t i = 0; i < items_.size() && i < m_StartPos.size(); ++i) {
    engine::Rigidbody2D* item = items_[i].Get();
    if (!item) continue;
    item->transform().SetPosition(m_StartPos[i]);
    item->SetBodyType(engine::RigidbodyType2D::Kinematic);
    item->SetVelocity({0, 0});
    item->SetAngularVelocity(0);
  }
}

void RegisterMushroom(engine::Registry& r) {
  r.Register<Mushroom>("Mushroom")
      .Field("_Items", &Mushroom::items_)
      .Field("_Land", &Mushroom::land_)
      .Needs({"_Land"})
      .State("m_StartPos", &Mushroom::m_StartPos)
      .State("m_IsOpen", &Mushroom::m_IsOpen)
      .State("m_LandPos", &Mushroom::m_LandPos);
}

}  // namespace game
