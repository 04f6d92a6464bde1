/*
 * Moves a decoration through its states from the conveyor to the car and off it again. Press and
 * release pick the next state, drags move the piece and turn a long enough pull into a real drag,
 * and SetState passes each change to Enter, which does the side effects: parent, rigid body,
 * drawing order, tweens and calls to the scene. Two flags kept by trigger callbacks decide at
 * release whether a piece binds, slides onto the body or falls. Delayed steps finish the slide and
 * the fall.
 */
#include "game/workshop/decorate.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/paint/area_paint.h"
#include "game/records/mgr_data.h"
#include "game/workshop/car_model.h"
#include "game/workshop/delayed_step.h"
#include "game/workshop/ms_builder.h"

namespace game {

namespace {

void PlayOnce(const char* clip) {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(clip, 1, 1);
}

}  // namespace

void Decorate::Start() {
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) engine::Destroy(body);
  // Kept relative to the parent the piece was created under, and Carry brings it back to both. A
  // roof light returns early below because its release asks the car model instead of reading the
  // two flags.
  m_StartLocalPos = transform().localPosition();
  m_MgrScene = dynamic_cast<MS_Builder*>(Mgr::Scene());
  m_Sprite = gameObject()->GetComponent<engine::SpriteRenderer>();
  m_StartParent = gameObject()->parent();
  if (type_ == Type::Toplight) return;
  ListenCarBody(recPos_.Get(), &Decorate::m_RecPosOverCarBody);
  ListenCarBody(recRange_.Get(), &Decorate::m_RecRangeOverCarBody);
}

// One pair of handlers serves both triggers; the member pointer says which flag they write. They
// hold the piece weakly, since the trigger's relay may outlive it.
void Decorate::ListenCarBody(engine::GameObject* trigger, bool Decorate::*flag) {
  if (!trigger) return;
  Collider2DEvent* relay = Collider2DEvent::Get(trigger);
  engine::WeakRef<Decorate> self = this;
  relay->Event_TriggerEnter2D.Subscribe([self, flag](engine::GameObject*, engine::Collider2D* other) {
    if (self && other && other->gameObject()->name() == "CarBody") self.Get()->*flag = true;
  });
  relay->Event_TriggerExit2D.Subscribe([self, flag](engine::GameObject*, engine::Collider2D* other) {
    if (self && other && other->gameObject()->name() == "CarBody") self.Get()->*flag = false;
  });
}

engine::GameObject* Decorate::Flame() const {
  for (const auto& child : gameObject()->children())
    if (child->IsAlive() && child->GetComponentInChildren<engine::Animator>(true)) return child.get();
  return nullptr;
}

void Decorate::AddSortingOrder(int delta) {
  if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->sortingOrder += delta;
}

void Decorate::OnPress(bool isDown) {
  if (m_State == State::Drop || m_State == State::PreBinding) return;
  // Asked before the base handler, because DragObject::OnPress changes m_Pressed: afterwards a
  // fresh press would look already held and a release would look foreign.
  const bool owned = OwnsEvent(isDown);
  if (!owned) return;  // another finger: the base ignores it too
  MS_Builder* builder = m_MgrScene.Get();
  CarModel* car = builder ? builder->carModel_.Get() : nullptr;
  if (isDown) {
    if (type_ == Type::Toplight && car)
      if (engine::GameObject* hint = car->topLightHint_.Get()) hint->SetActive(true);
    if (m_State == State::Binding) {
      if (type_ == Type::Toplight) {
        // The car gives the light up as soon as it is lifted; Drop later tests this empty place
        // before it clears the record.
        if (car) car->topLight_ = nullptr;
      } else {
        engine::TweenScale::Begin(gameObject(), 0.15f, {1, 1, 1});
      }
      // Nothing has to subtract these 50 again, because binding gives the piece a new fixed order.
      AddSortingOrder(50);
      SetState(State::Drag);
    } else if (m_State == State::Carry) {
      SetState(State::PreDrag);
    }
  } else {
    if (builder)
      if (AreaPaint* paint = builder->areaPaint_.Get()) paint->m_IsPause = false;
    if (type_ == Type::Toplight && car)
      if (engine::GameObject* hint = car->topLightHint_.Get()) hint->SetActive(false);
  }
  DragObject::OnPress(isDown);
  if (isDown) return;
  // Still in PreDrag, the piece never got past m_PreDragDistance and glides home. After a real
  // drag the attach point wins over the larger area: with both flags true the piece binds where it
  // is, with the area alone it slides first.
  switch (m_State) {
    case State::PreDrag:
      SetState(State::Carry);
      break;
    case State::Drag:
      if (type_ == Type::Toplight) {
        const CarModel::RecResult r = car ? car->RecDecorateDistance(this) : CarModel::RecResult::None;
        if (r == CarModel::RecResult::TopLight || r == CarModel::RecResult::FrontLight)
          car->BindingDecorate(this);
        else if (r == CarModel::RecResult::None)
          SetState(State::Drop);
      } else if (m_RecPosOverCarBody) {
        SetState(State::Binding);
      } else if (m_RecRangeOverCarBody) {
        SetState(State::PreBinding);
      } else {
        SetState(State::Drop);
      }
      break;
    default:
      break;
  }
}

void Decorate::OnDrag(engine::Vec2 delta) {
  if (m_State == State::Drop || m_State == State::PreBinding || m_State == State::Destroy) return;
  if (!OwnsEvent(false)) return;
  DragObject::OnDrag(delta);
  if (MS_Builder* builder = m_MgrScene.Get())
    if (CarModel* car = builder->carModel_.Get()) car->RecDecorateDistance(this);
  if (m_State != State::PreDrag) return;
  // Lifted pieces have no parent: measure in the slot's space.
  engine::Vec3 local = transform().position();
  if (engine::GameObject* slot = m_StartParent.Get()) local = slot->transform().InverseTransformPoint(local);
  // With the default distance of 2 and an unscaled slot, a pull of 1.5 right and 1.5 up measures
  // about 2.12 and starts the drag; 1 and 1 measures 1.41 and does not.
  if (engine::Vec3::Distance(local, m_StartLocalPos) > m_PreDragDistance) SetState(State::Drag);
}

void Decorate::SetState(State state) {
  if (state == m_State) return;
  const State previous = m_State;
  // Stored before Enter runs, because Enter can change the state again: a slide that finds no body
  // goes on from PreBinding to Drop inside this call.
  m_State = state;
  Enter(state, previous);
}

void Decorate::Enter(State state, State previous) {
  engine::GameObject* self = gameObject();
  MS_Builder* builder = m_MgrScene.Get();
  CarModel* car = builder ? builder->carModel_.Get() : nullptr;
  switch (state) {
    case State::Carry: {
      engine::GameObject* slot = m_StartParent.Get();
      transform().SetParent(slot ? &slot->transform() : nullptr, true);
      engine::TweenPosition::Begin(self, 0.3f, m_StartLocalPos);
      // Takes back the 10 added by PreDrag. If the piece is grabbed again sooner, the late
      // subtraction still pairs with the first lift, so the order stays balanced.
      After(0.3f, this, [this] { AddSortingOrder(-10); });
      break;
    }
    case State::PreDrag:
      PlayOnce("factory_press");
      transform().SetParent(nullptr, true);
      // A glide home still under way would pull against the finger.
      if (auto* tween = self->GetComponent<engine::TweenPosition>()) tween->SetEnabled(false);
      AddSortingOrder(10);
      break;
    case State::Drag: {
      auto* body = self->GetComponent<engine::Rigidbody2D>();
      if (!body) body = self->AddComponent<engine::Rigidbody2D>();
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);
      if (previous == State::PreDrag) {
        // A piece from the conveyor leaves its slot empty, so the next one is ordered now; one
        // lifted off the car frees no slot.
        if (builder) builder->CreateNextDecorate(this);
      } else {
        if (builder)
          if (AreaPaint* paint = builder->areaPaint_.Get()) paint->m_IsPause = true;  // the drag must not paint
        if (type_ == Type::Rocket)
          if (engine::GameObject* flame = Flame()) engine::TweenScale::Begin(flame, 0.5f, {0, 1, 1});
      }
      break;
    }
    case State::Drop:
      if (auto* body = self->GetComponent<engine::Rigidbody2D>()) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetGravityScale(5);
      }
      // A roof light thrown away leaves the car without one: the record must not bring it back.
      if (type_ == Type::Toplight && car && !car->topLight_)
        if (MgrData* data = Mgr::Data(); data && data->car_) data->car_->topLightID_ = -1;
      After(1, this, [this] { SetState(State::Destroy); });
      break;
    case State::PreBinding:
      if (type_ != Type::Toplight) MagBinding();
      break;
    case State::Binding:
      if (auto* body = self->GetComponent<engine::Rigidbody2D>()) engine::Destroy(body);
      if (previous != State::Carry) PlayOnce("confirm_studio");
      if (type_ == Type::Toplight) {
        // m_Sprite is filled in Start, so a light bound before that looks its renderer up here.
        if (engine::SpriteRenderer* sprite = m_Sprite ? m_Sprite.Get() : self->GetComponent<engine::SpriteRenderer>())
          sprite->sortingOrder = 34;
      } else {
        // Set by hand so that a tap on a bound piece, released without crossing a trigger edge,
        // binds it again instead of dropping it.
        m_RecPosOverCarBody = true;
        m_RecRangeOverCarBody = true;
        // With the car as parent, the local position is the one SaveDecoratesData writes to the
        // record.
        if (car) transform().SetParent(&car->transform(), true);
        engine::TweenScale::Begin(self, 0.15f, engine::Vec3::One() * 0.9f);
        if (type_ == Type::Rocket)
          if (engine::GameObject* flame = Flame()) {
            flame->transform().SetLocalScale({0, 1, 1});
            engine::TweenScale::Begin(flame, 0.5f, {1, 1, 1});
          }
      }
      if (builder) builder->BindingDecorate(this);
      break;
    case State::Destroy:
      if (builder) builder->DestroyDecorate(this);
      engine::Destroy(self);
      break;
  }
}

// The shortest of the eight rays wins, and on a tie the earlier direction stays. If the body is 3
// to the right and 1.5 below the attach point, the piece moves down by 1.6: the 1.5 of the hit and
// 0.1 more. The whole piece shifts by that vector and carries its attach point along.
void Decorate::MagBinding() {
  const engine::GameObject* recPos = recPos_.Get();
  const engine::Vec2 origin = recPos ? recPos->transform().position().xy() : transform().position().xy();
  const float d = std::sqrt(0.5f);
  const engine::Vec2 directions[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
  float best = m_MaxRayLength;
  bool found = false;
  engine::Vec2 point;
  for (const engine::Vec2& dir : directions) {
    auto hit = engine::Physics2D::Raycast(origin, dir, m_MaxRayLength, layerMask_);
    if (hit && hit->distance < best) {
      best = hit->distance;
      point = hit->point;
      found = true;
    }
  }
  if (!found) {
    // Nothing of the body around after all: the piece falls like any other let go.
    SetState(State::Drop);
    return;
  }
  engine::Vec2 offset = point - origin;
  const float length = offset.Length();
  // A hit at the origin itself gives no direction to normalise, so the offset stays zero.
  if (length > 0) offset += offset / length * 0.1f;  // the attach point ends just inside the body
  engine::Tweens::Move(gameObject(), transform().position() + engine::Vec3(offset), 0.3f);
  engine::TweenScale::Begin(gameObject(), 0.3f, engine::Vec3::One() * 0.9f);
  After(0.3f, this, [this] {
    if (m_State == State::PreBinding) SetState(State::Binding);
  });
}

void Decorate::SetAppearState(AppearState state) {
  if (state == m_AppearState) return;
  m_AppearState = state;
  // A fade still running towards the other value is stopped first, or the two would compete for
  // the alpha.
  engine::Tweens::Kill(gameObject());
  engine::Tweens::Fade(gameObject(), state == AppearState::Disappear ? 0.0f : 1.0f, 0.3f);
}

void RegisterDecorate(engine::Registry& r) {
  r.Register<Decorate, DragObject>("Decorate")
      .Enum("_Type", &Decorate::type_, Decorate::kTypeNames)
      .Field("_RecPos", &Decorate::recPos_)
      .Field("_RecRange", &Decorate::recRange_)
      .LayerMask("_LayerMask", &Decorate::layerMask_)
      .Field("_ID", &Decorate::id_)
      .Field("m_PreDragDistance", &Decorate::m_PreDragDistance)
      .Field("m_MaxRayLength", &Decorate::m_MaxRayLength)
      .EnumState("m_State", [](const Decorate& d) { return d.m_State; }, kPieceStateNames)
      .EnumState("m_AppearState", [](const Decorate& d) { return d.m_AppearState; }, kPieceAppearStateNames)
      .State("m_StartLocalPos", &Decorate::m_StartLocalPos)
      .State("m_RecPosOverCarBody", &Decorate::m_RecPosOverCarBody)
      .State("m_RecRangeOverCarBody", &Decorate::m_RecRangeOverCarBody)
      .State("m_StartParent", &Decorate::m_StartParent);
}

}  // namespace game
