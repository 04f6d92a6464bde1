/*
 * Moves one wheel through its states from finger input. OnPress and OnDrag choose the next state,
 * SetState stores it, and Enter then runs the effects of arriving there: tweens, sounds, sorting
 * order, physics and destruction. The position kept by Start is both where a short lift returns to
 * and the origin of the drag distance. On release the car model is asked first and takes the wheel
 * through BindingLeft or BindingRight; otherwise the wheel goes home or falls. Scene, sprite and
 * holder are weak references, which may have emptied by the time they are used.
 */
#include "game/workshop/wheel.h"

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/workshop/car_model.h"
#include "game/workshop/delayed_step.h"
#include "game/workshop/ms_builder.h"

namespace game {

namespace {

void PlayOnce(const char* clip) {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(clip, 1, 1);
}

}  // namespace

void Wheel::Start() {
  m_StartLocalPos = transform().localPosition();
  // A wheel that starts already mounted has some other parent than the conveyor holder, and
  // keeping that one would make Destroy take it down too.
  if (m_State == State::Carry) m_StartParent = gameObject()->parent();
  m_MgrScene = dynamic_cast<MS_Builder*>(Mgr::Scene());
  m_Sprite = gameObject()->GetComponent<engine::SpriteRenderer>();
}

bool Wheel::Inert() const {
  return m_State == State::Drop || m_State == State::PreBinding || m_State == State::Binding ||
         m_State == State::Destroy;
}

void Wheel::AddSortingOrder(int delta) {
  if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->sortingOrder += delta;
}

void Wheel::OnPress(bool isDown) {
  if (Inert()) return;  // a mounted wheel is only ever replaced
  // Read before the base press: its release clears the hold that says the finger is ours.
  const bool owned = OwnsEvent(isDown);
  DragObject::OnPress(isDown);
  if (!owned) return;
  if (isDown) {
    SetState(State::PreDrag);
    return;
  }
  MS_Builder* builder = m_MgrScene.Get();
  CarModel* car = builder ? builder->carModel_.Get() : nullptr;
  const CarModel::RecResult r = car ? car->RecWheelDistance(&transform()) : CarModel::RecResult::None;
  if (r == CarModel::RecResult::Right) {
    car->BindingRight(this);
  } else if (r == CarModel::RecResult::Left) {
    car->BindingLeft(this);
  } else {
    // A wheel still in PreDrag slides home; once in Drag its replacement is already on the way to
    // the slot, so it falls instead.
    SetState(m_State == State::PreDrag ? State::Carry : State::Drop);
  }
}

void Wheel::OnDrag(engine::Vec2 delta) {
  if (Inert() || !OwnsEvent(false)) return;
  DragObject::OnDrag(delta);
  if (MS_Builder* builder = m_MgrScene.Get())
    if (CarModel* car = builder->carModel_.Get()) car->RecWheelDistance(&transform());
  // At a distance of exactly 2 the wheel is still in PreDrag; Drag begins just past it, and moving
  // back does not undo it.
  if (m_State == State::PreDrag &&
      engine::Vec3::Distance(transform().localPosition(), m_StartLocalPos) > m_PreDragDistance)
    SetState(State::Drag);
}

void Wheel::SetState(State state) {
  if (state == m_State) return;
  const State previous = m_State;
  // Stored before Enter runs, so anything Enter calls that comes back to this wheel sees the new
  // state, and asking for it again does nothing.
  m_State = state;
  Enter(state, previous);
}

void Wheel::Enter(State state, State previous) {
  engine::GameObject* self = gameObject();
  switch (state) {
    case State::Carry:
      engine::TweenPosition::Begin(self, 0.3f, m_StartLocalPos);
      // Takes back the 10 that PreDrag added, but only after the slide, so the wheel stays in
      // front until it is home.
      After(0.3f, this, [this] { AddSortingOrder(-10); });
      break;
    case State::PreDrag:
      PlayOnce("factory_press");
      // A slide home that is still running would pull the wheel away from the finger.
      if (auto* tween = self->GetComponent<engine::TweenPosition>()) tween->SetEnabled(false);
      AddSortingOrder(10);
      break;
    case State::Drag: {
      if (engine::GameObject* bottom = bottom_.Get()) {
        const engine::Vec3 p = bottom->transform().localPosition();
        engine::TweenPosition::Begin(bottom, 0.5f, {p.x, p.y - 2, 0});
      }
      // The replacement rises into the slot whether this wheel is then bound or dropped.
      engine::WeakRef<MS_Builder> builderRef = m_MgrScene;
      const int id = id_;
      // The call captures the builder weakly and the id by value, not the wheel, which may be gone
      // when it runs.
      After(0.3f, Mgr::Tool(), [builderRef, id] {
        MS_Builder* builder = builderRef.Get();
        if (!builder || id < 0 || id >= static_cast<int>(builder->wheelPrefabs_.size()) ||
            id >= static_cast<int>(builder->wheelPoses_.size()))
          return;
        engine::GameObject* slot = builder->wheelPoses_[id].Get();
        const auto& prefab = builder->wheelPrefabs_[id];
        if (!slot || !prefab) return;
        engine::GameObject* copy = engine::Instantiate(*prefab, slot);
        copy->transform().SetLocalPosition({0, -5, 0});
        engine::TweenPosition::Begin(copy, 0.5f, {0, 0, 0});
      });
      break;
    }
    case State::Drop:
      if (auto* body = self->GetComponent<engine::Rigidbody2D>()) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetGravityScale(9.8f);
      }
      // The wheel hangs under its holder, so destroying the holder takes it along; the delay of 2
      // leaves time for the fall.
      if (engine::GameObject* holder = self->parent()) engine::Destroy(holder, 2);
      break;
    case State::PreBinding:
      break;
    case State::Binding: {
      if (previous != State::Carry) PlayOnce("confirm_studio");
      if (auto* collider = self->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(false);
      if (auto* body = self->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
      // Binding can be entered before Start has filled m_MgrScene and m_Sprite, so both are looked
      // up afresh when empty.
      MS_Builder* builder = m_MgrScene ? m_MgrScene.Get() : dynamic_cast<MS_Builder*>(Mgr::Scene());
      CarModel* car = builder ? builder->carModel_.Get() : nullptr;
      if (car) transform().SetParent(&car->transform(), true);
      if (engine::SpriteRenderer* sprite = m_Sprite ? m_Sprite.Get() : self->GetComponent<engine::SpriteRenderer>())
        sprite->sortingOrder = 76;
      if (car) car->BindingAction();
      break;
    }
    case State::Destroy:
      // Binding moves the wheel under the car, after which its holder no longer takes it along, so
      // the two are destroyed separately.
      if (engine::GameObject* holder = m_StartParent.Get()) engine::Destroy(holder);
      engine::Destroy(self);
      break;
  }
}

void Wheel::SetAppearState(AppearState state) {
  if (state == m_AppearState) return;
  m_AppearState = state;
  engine::Tweens::Kill(gameObject());
  engine::Tweens::Fade(gameObject(), state == AppearState::Disappear ? 0.0f : 1.0f, 0.3f);
}

void RegisterWheel(engine::Registry& r) {
  r.Register<Wheel, DragObject>("Wheel")
      .Field("_Bottom", &Wheel::bottom_)
      .Field("_ID", &Wheel::id_)
      .Field("m_PreDragDistance", &Wheel::m_PreDragDistance)
      .EnumState("m_State", [](const Wheel& w) { return w.m_State; }, kPieceStateNames)
      .EnumState("m_AppearState", [](const Wheel& w) { return w.m_AppearState; }, kPieceAppearStateNames)
      .State("m_StartLocalPos", &Wheel::m_StartLocalPos)
      .State("m_StartParent", &Wheel::m_StartParent);
}

}  // namespace game
