/*
 * Runs a chamber with moving doors and water as two linked state machines. A level trigger touched
 * by the car sets doors and water at once; the chamber trigger starts the lift: SetDoorState
 * closes the doors, its timed call sets the water to MoveUp, and a second timed call ends in Up.
 * While the water rises the car is its child, and PutDownCar undoes that at the end of the rise,
 * on a put-back or when the lock is destroyed. Start must have filled m_MgrScene and m_WaterTris
 * first.
 */
#include "game/props/canal_lock.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

// Each of these times serves both a tween and the timed call that follows it, so the next step
// starts as the motion ends.
constexpr float kRiseSeconds = 5;
constexpr float kDoorSeconds = 0.5f;

// Keeps x and forces z to 0, as the tween targets below do.
void SetLocalY(engine::GameObject* o, float y) {
  if (!o) return;
  const engine::Vec3 p = o->transform().localPosition();
  o->transform().SetLocalPosition({p.x, y, 0});
}

}  // namespace

void CanalLock::Start() {
  m_MgrScene = Adventure();
  m_WaterTris.clear();
  if (water_)
    for (engine::Collider2D* c : water_->GetComponentsInChildren<engine::Collider2D>(true)) m_WaterTris.push_back(c);
  engine::WeakRef<CanalLock> self = this;
  for (engine::GameObject* trigger : {upTri_.Get(), downTri_.Get(), midTri_.Get()}) {
    if (!trigger) continue;
    // Held weakly: if the trigger is gone when the handler runs, OnLevelTrigger gets null and
    // returns.
    engine::WeakRef<engine::GameObject> which = trigger;
    Collider2DEvent::Get(trigger)->Event_TriggerEnter2D.Subscribe(
        [self, which](engine::GameObject*, engine::Collider2D* other) {
          if (CanalLock* lock = self.Get(); lock && other && other->IsAlive())
            lock->OnLevelTrigger(which.Get(), other->gameObject());
        });
  }
  if (waterTri_)
    Collider2DEvent::Get(waterTri_.Get())->Event_TriggerEnter2D.Subscribe(
        [self](engine::GameObject*, engine::Collider2D* other) {
          if (CanalLock* lock = self.Get(); lock && other && other->IsAlive()) lock->OnChamber(other->gameObject());
        });
  if (MS_Exp* exp = m_MgrScene.Get())
    exp->Event_CarPutBack.Subscribe([self] {
      if (CanalLock* lock = self.Get()) lock->OnCarPutBack();
    });
}

void CanalLock::OnLevelTrigger(engine::GameObject* trigger, engine::GameObject* other) {
  // While the water rises the level triggers do nothing, since setting a level would snap the
  // water, and the car it carries, to another height.
  if (!trigger || m_WaterState == WaterState::MoveUp || !CarByObject(m_MgrScene, other)) return;
  if (trigger == upTri_.Get()) {
    SetDoorState(DoorState::Down);
    SetWaterState(WaterState::Up);
  } else if (trigger == downTri_.Get()) {
    SetDoorState(DoorState::Up);
    SetWaterState(WaterState::Down);
  } else if (trigger == midTri_.Get()) {
    SetDoorState(DoorState::Up);
    SetWaterState(WaterState::Mid);
  }
}

void CanalLock::OnChamber(engine::GameObject* other) {
  // A lift starts only from the lower or middle level; at Up or during MoveUp there is nothing to
  // raise.
  if (m_WaterState != WaterState::Down && m_WaterState != WaterState::Mid) return;
  if (CarByObject(m_MgrScene, other)) SetDoorState(DoorState::MoveDown);
}

void CanalLock::SetDoorState(DoorState state) {
  // This also keeps a lift single: a second car collider entering while the doors close finds
  // MoveDown set and starts no second timer.
  if (state == m_DoorState) return;
  switch (state) {
    case DoorState::Up:
    case DoorState::Down:
      for (auto& door : doors_) SetLocalY(door.Get(), state == DoorState::Up ? doorUpPos_ : doorDownPos_);
      break;
    case DoorState::MoveDown: {
      if (MgrAudio* audio = Mgr::Audio()) audio->Play("sluices_close");
      for (auto& door : doors_)
        if (engine::GameObject* d = door.Get())
          engine::TweenPosition::Begin(d, kDoorSeconds, {d->transform().localPosition().x, doorDownPos_, 0});
      engine::WeakRef<CanalLock> self = this;
      if (TimedCalls* tool = Mgr::Tool())
        tool->YieldMethod(kDoorSeconds, [self] {
          if (CanalLock* lock = self.Get()) lock->SetWaterState(WaterState::MoveUp);
        });
      break;
    }
  }
  m_DoorState = state;
}

void CanalLock::SetWaterState(WaterState state) {
  if (state == m_WaterState) return;
  engine::GameObject* water = water_.Get();
  switch (state) {
    case WaterState::Up:
      SetLocalY(water, waterUpPos_);
      break;
    case WaterState::Down:
      SetLocalY(water, waterDownPos_);
      break;
    case WaterState::Mid:
      SetLocalY(water, waterMidPos_);
      break;
    case WaterState::MoveUp: {
      // The triggers go off for the whole rise, and the timed call below turns them on again.
      SetWaterTriggers(false);
      if (MgrAudio* audio = Mgr::Audio()) audio->Play("water_grow_loop", true);
      if (water) engine::TweenPosition::Begin(water, kRiseSeconds, {water->transform().localPosition().x, waterUpPos_, 0});
      MS_Exp* exp = m_MgrScene.Get();
      m_Car = exp ? exp->car_.Get() : nullptr;
      if (Car* car = m_Car.Get(); car && water) car->transform().SetParent(&water->transform(), true);
      // The first rise takes number 1. If OnDestroy then raises m_Rise to 2, a call still holding
      // 1 sees the mismatch and does nothing.
      const uint64_t rise = ++m_Rise;
      engine::WeakRef<CanalLock> self = this;
      if (TimedCalls* tool = Mgr::Tool())
        tool->YieldMethod(kRiseSeconds, [self, rise] {
          CanalLock* lock = self.Get();
          if (!lock || lock->m_Rise != rise) return;
          lock->PutDownCar();
          // MoveUp to Up is a real change, so it passes the repeat test and sets the water to
          // exactly waterUpPos_.
          lock->SetWaterState(WaterState::Up);
          lock->SetWaterTriggers(true);
          if (MgrAudio* audio = Mgr::Audio()) audio->DestroyAudio("water_grow_loop", 0);
        });
      break;
    }
  }
  m_WaterState = state;
}

void CanalLock::SetWaterTriggers(bool on) {
  // Solid colliders under the water object are left as they are.
  for (auto& c : m_WaterTris)
    if (engine::Collider2D* collider = c.Get(); collider && collider->isTrigger()) collider->SetEnabled(on);
}

void CanalLock::PutDownCar() {
  Car* car = m_Car.Get();
  // Forgotten before anything else, so a later call, such as the end of a rise after a put-back,
  // returns at once.
  m_Car = nullptr;
  if (!car) return;
  engine::Transform* parent = car->transform().parent();
  // A car that has since been given another parent keeps it.
  if (parent && water_ && parent == &water_->transform()) car->transform().SetParent(nullptr, true);
}

// A lock that goes while its water carries the car puts the car down rather than
// taking it along.
void CanalLock::OnDestroy() {
  ++m_Rise;
  PutDownCar();
}

void RegisterCanalLock(engine::Registry& r) {
  r.Register<CanalLock>("CanalLock")
      .Field("_Water", &CanalLock::water_)
      .Field("_UpTri", &CanalLock::upTri_)
      .Field("_DownTri", &CanalLock::downTri_)
      .Field("_MidTri", &CanalLock::midTri_)
      .Field("_Doors", &CanalLock::doors_)
      .Field("_WaterTri", &CanalLock::waterTri_)
      .Field("_WaterUpPos", &CanalLock::waterUpPos_, machine::kLocalPosition)
      .Field("_WaterDownPos", &CanalLock::waterDownPos_, machine::kLocalPosition)
      .Field("_WaterMidPos", &CanalLock::waterMidPos_, machine::kLocalPosition)
      .Field("_DoorUpPos", &CanalLock::doorUpPos_, machine::kLocalPosition)
      .Field("_DoorDownPos", &CanalLock::doorDownPos_, machine::kLocalPosition)
      .Needs({"_Water", "_UpTri", "_DownTri", "_Doors", "_WaterTri"})
      .EnumState("m_WaterState", &CanalLock::m_WaterState, CanalLock::kWaterStateNames)
      .EnumState("m_DoorState", &CanalLock::m_DoorState, CanalLock::kDoorStateNames)
      .State("m_Car", [](const CanalLock& l) { return engine::ObjectOf(l.m_Car); });
}

}  // namespace game
