#include "game/props/bubble.h"

#include "engine/anim/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void Bubble::Awake() {
  m_StartPos = transform().position();
  OnMessage("End", [this](const engine::MessageArg&) { End(); });
}

void Bubble::Start() {
  m_MgrScene = Adventure();
  transform().SetPosition(m_StartPos);
  HoldSpring(false);
  m_Animator = gameObject()->GetComponent<engine::Animator>();
  if (engine::Animator* animator = m_Animator.Get()) {
    animator->SetEnabled(false);
    engine::WeakRef<engine::Animator> weak = animator;
    if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(delay_, [weak] {
        if (engine::Animator* a = weak.Get()) a->SetEnabled(true);
      });
  }
  engine::WeakRef<Bubble> self = this;
  Collider2DEvent::Get(gameObject())->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (Bubble* b = self.Get()) b->OnEnter(other);
  });
}

void Bubble::OnEnter(engine::Collider2D* other) {
  Car* car = CarOf(m_MgrScene);
  if (!car || !other || !other->IsAlive() || other->gameObject() != car->bodyCollider_.Get()) return;
  // Only a bubble still waiting where it was made takes the car.
  if (transform().position().x != m_StartPos.x) return;
  // A car that has arrived or that another prop holds is left alone.
  if (car->GetDriveState() == Car::DriveState::Arrived || car->GetControlState() == Car::ControlState::LostControl) return;
  // A car already floating in a bubble stays in it: bubbles that rise one after another from
  // one spot would otherwise each hook their spring to it and pull it apart between them.
  if (car->GetControlState() == Car::ControlState::SystemControl) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("bubble_click2");
  HoldSpring(true);
  car->Follow(gameObject());
}

void Bubble::End() {
  Car* car = CarOf(m_MgrScene);
  const engine::Transform& own = transform();
  // Carrying means holding the car itself as the one child, still under this bubble's control
  // and not yet arrived: a car taken over since, or at the finish, keeps what it has.
  const bool holdsCar = car && own.childCount() == 1 && own.GetChild(0) == &car->transform();
  const bool carried = holdsCar && car->GetControlState() == Car::ControlState::SystemControl &&
                       car->GetDriveState() != Car::DriveState::Arrived;
  const bool visible = RendererVisible(gameObject());
  MgrAudio* audio = Mgr::Audio();
  if (carried) {
    if (visible && audio) audio->MultPlay("big_bubble_pop");
    car->StopFollow(gameObject());
    HoldSpring(false);
    return;
  }
  if (visible && audio) audio->MultPlay("big_bubble_pop", 0.5f);
  // A car no longer this bubble's to hand back is only let go of, its control untouched.
  if (auto* spring = gameObject()->GetComponent<engine::SpringJoint2D>()) spring->SetConnectedBody(nullptr);
  if (holdsCar) car->transform().SetParent(nullptr, true);
  HoldSpring(false);
}

void Bubble::HoldSpring(bool on) {
  // A spring hanging from nothing would tie the bubble to the world: it is on only
  // while it holds the car.
  if (auto* spring = gameObject()->GetComponent<engine::SpringJoint2D>()) spring->SetEnabled(on);
}

void RegisterBubble(engine::Registry& r) {
  r.Register<Bubble>("Bubble")
      .Field("_Delay", &Bubble::delay_, {0, 60})
      .State("m_MgrScene", [](const Bubble& b) { return engine::ObjectOf(b.m_MgrScene); })
      .State("m_Animator", [](const Bubble& b) { return b.m_Animator ? b.m_Animator->enabled() : false; })
      .State("m_StartPos", &Bubble::m_StartPos);
}

}  // namespace game
