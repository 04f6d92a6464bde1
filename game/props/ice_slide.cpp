/*
 * Runs the ice as a three-state machine. The contact relay reports touches, which mark the car as
 * on the ice, and the fixed step turns those marks into the two timers that end a glide. State
 * changes go through SetState, which takes the car over on entering Gliding and hands it back on
 * leaving, so the two stay paired. The callbacks hold weak references and do nothing once the ice
 * is gone.
 */
#include "game/props/ice_slide.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/contact_relay.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

constexpr const char* kSkid = "ice_skid";

}  // namespace

void IceSlide::Awake() {
  // Set before the ice's fixtures are made: a touching pair keeps the friction it met.
  for (engine::Collider2D* c : gameObject()->GetComponents<engine::Collider2D>()) c->SetFriction(friction_);
}

void IceSlide::Start() {
  m_MgrScene = CurrentAdventure();
  if (engine::ParticleSystem* p = sparkles_.Get()) p->Stop(true);
  engine::WeakRef<IceSlide> self = this;
  auto* relay = Collider2DEvent::Get(gameObject());
  relay->Event_ColliderEnter2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
    if (IceSlide* ice = self.Get()) ice->OnTouch(c, true);
  });
  // Enter fires once per arrival; the stay events renew m_Touched afterwards, or the off-ice timer
  // would run out under a car still sliding.
  relay->Event_ColliderStay2D.Subscribe([self](engine::GameObject*, const engine::Collision2D& c) {
    if (IceSlide* ice = self.Get()) ice->OnTouch(c, false);
  });
  if (Adventure* adventure = m_MgrScene.Get())
    adventure->SubscribeCarPutBack([self] {
      if (IceSlide* ice = self.Get()) ice->OnCarPutBack();
    });
}

void IceSlide::OnTouch(const engine::Collision2D& contact, bool first) {
  Car* car = CarByPart(m_MgrScene, contact.gameObject);
  if (!car) return;
  if (m_State == State::Waiting) {
    // In Waiting a stay contact is ignored, so a new glide needs a fresh arrival. m_Car is set
    // before SetState because that call takes over whatever m_Car holds.
    if (first && machine::InChildsHands(*car)) {
      m_Car = car;
      SetState(State::Gliding);
    }
    return;
  }
  m_Touched = true;
  // The empty test guards front(). The emitter follows the contact in x and y but keeps its own z.
  if (engine::ParticleSystem* p = sparkles_.Get(); p && m_State == State::Gliding && !contact.contacts.empty()) {
    const engine::Vec2 at = contact.contacts.front().point;
    p->transform().SetPosition({at.x, at.y, p->transform().position().z});
  }
}

void IceSlide::SetState(State state) {
  if (state == m_State) return;
  MgrAudio* audio = Mgr::Audio();
  engine::ParticleSystem* p = sparkles_.Get();
  // Going from Handed to Waiting skips this part, since the car was handed back when the glide
  // ended.
  if (m_State == State::Gliding) {
    if (Car* car = m_Car.Get()) car->HandBack(nullptr);
    if (audio) audio->Stop(kSkid);
    if (p) p->Stop();
  }
  m_Gliding = m_OffIce = 0;
  // Entering Gliding or Handed counts as a touch, so the next fixed step starts m_OffIce from 0.
  m_Touched = state != State::Waiting;
  if (state == State::Gliding) {
    ++m_Glides;
    if (Car* car = m_Car.Get()) car->TakeOver(nullptr);
    if (audio) audio->Play(kSkid, true, 0.8f, 1);
    if (p) p->Play();
  }
  // Cleared only after the hand-back above, which still needs the car.
  if (state == State::Waiting) m_Car = nullptr;
  m_State = state;
}

void IceSlide::FixedUpdate() {
  if (m_State == State::Waiting) return;
  Car* car = m_Car.Get();
  if (!car) {
    SetState(State::Waiting);
    return;
  }
  const float dt = engine::GameTime().fixedDeltaTime;
  // With letGo_ at 0.25 and a step of 0.02 s, 12 steps without a touch give 0.24 and the 13th ends
  // the glide. The mark is then cleared, so new contacts have to set it again.
  m_OffIce = m_Touched ? 0 : m_OffIce + dt;
  m_Touched = false;
  m_Gliding += dt;
  const bool gliding = m_State == State::Gliding;
  // Leaving the ice is tested first: a car that does so in the very step its glide runs out goes
  // to Waiting, not Handed.
  if (m_OffIce >= letGo_) SetState(State::Waiting);
  else if (gliding && m_Gliding >= glideSeconds_) SetState(State::Handed);
  // The held finger drives on from where the glide ends.
  if (gliding && m_State != State::Gliding) car->AutoFinger();
}

void IceSlide::OnCarPutBack() {
  // The car stands elsewhere now, the finger's again.
  SetState(State::Waiting);
}

void RegisterIceSlide(engine::Registry& r) {
  r.Register<IceSlide>("IceSlide")
      .Field("_Friction", &IceSlide::friction_, {0, 0.1f})
      .Field("_Sparkles", &IceSlide::sparkles_)
      .Field("_LetGo", &IceSlide::letGo_, {0.02f, 2})
      .Field("_GlideSeconds", &IceSlide::glideSeconds_, {0.5f, 10})
      .State("m_MgrScene", [](const IceSlide& i) {
        return engine::WeakRef<engine::GameObject>(i.m_MgrScene ? i.m_MgrScene->gameObject() : nullptr);
      })
      .State("m_Car", [](const IceSlide& i) {
        return engine::WeakRef<engine::GameObject>(i.m_Car ? i.m_Car->gameObject() : nullptr);
      })
      .EnumState("m_State", &IceSlide::m_State, {{"Waiting", 0}, {"Gliding", 1}, {"Handed", 2}})
      .State("m_Glides", &IceSlide::m_Glides);
}

}  // namespace game
