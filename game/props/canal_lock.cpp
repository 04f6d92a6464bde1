/*
 * Runs a canal lock as two linked state machines, one for the gates and one for the water, whose
 * setters do the work of each change. Level triggers snap both to a resting state. The chamber
 * trigger starts a timed chain instead: the gates move down, then the water rises with the car as
 * its child, then the car is put down and the water rests at Up.
 */
#include "game/props/canal_lock.h"

#include "engine/physics/collider2d.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/app.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_tool.h"
#include "game/core/relays.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

// Each of these times both a tween and the delayed step that follows it, so the next state begins
// as the movement ends.
constexpr float kRiseSeconds = 5;
constexpr float kDoorSeconds = 0.5f;

void SetLocalY(engine::GameObject* o, float y) {
  if (!o) return;
  const engine::Vec3 p = o->transform().localPosition();
  o->transform().SetLocalPosition({p.x, y, 0});
}

}  // namespace

void CanalLock::Start() {
  m_MgrScene = Adventure();
  m_WaterTris.clear();
  if (_Water)
    for (engine::Collider2D* c : _Water->GetComponentsInChildren<engine::Collider2D>(true)) m_WaterTris.push_back(c);
  engine::WeakRef<CanalLock> self = this;
  for (engine::GameObject* trigger : {_UpTri.Get(), _DownTri.Get(), _MidTri.Get()}) {
    if (!trigger) continue;
    engine::WeakRef<engine::GameObject> which = trigger;
    Collider2DEvent::Get(trigger)->Event_TriggerEnter2D.Subscribe(
        [self, which](engine::GameObject*, engine::Collider2D* other) {
          if (CanalLock* lock = self.Get(); lock && other && other->IsAlive())
            lock->OnLevelTrigger(which.Get(), other->gameObject());
        });
  }
  if (_WaterTri)
    Collider2DEvent::Get(_WaterTri.Get())->Event_TriggerEnter2D.Subscribe(
        [self](engine::GameObject*, engine::Collider2D* other) {
          if (CanalLock* lock = self.Get(); lock && other && other->IsAlive()) lock->OnChamber(other->gameObject());
        });
  if (MS_Exp* exp = m_MgrScene.Get())
    exp->Event_CarPutBack.Subscribe([self] {
      if (CanalLock* lock = self.Get()) lock->OnCarPutBack();
    });
}

void CanalLock::OnLevelTrigger(engine::GameObject* trigger, engine::GameObject* other) {
  // A rise in progress is not to be disturbed: snapping the water now would compete with its tween
  // and carry the car along.
  if (!trigger || m_WaterState == WaterState::MoveUp || !CarByObject(m_MgrScene, other)) return;
  if (trigger == _UpTri.Get()) {
    _DoorState(DoorState::Down);
    _WaterState(WaterState::Up);
  } else if (trigger == _DownTri.Get()) {
    _DoorState(DoorState::Up);
    _WaterState(WaterState::Down);
  } else if (trigger == _MidTri.Get()) {
    _DoorState(DoorState::Up);
    _WaterState(WaterState::Mid);
  }
}

void CanalLock::OnChamber(engine::GameObject* other) {
  // Only low or middle water can start a rise, so a car entering with the water already up leaves
  // the gates alone.
  if (m_WaterState != WaterState::Down && m_WaterState != WaterState::Mid) return;
  if (CarByObject(m_MgrScene, other)) _DoorState(DoorState::MoveDown);
}

void CanalLock::_DoorState(DoorState state) {
  // Asking for the current state does nothing. A second chamber entry while the gates are closing
  // therefore starts no second tween and no second rise.
  if (state == m_DoorState) return;
  switch (state) {
    case DoorState::Up:
    case DoorState::Down:
      for (auto& door : _Doors) SetLocalY(door.Get(), state == DoorState::Up ? _DoorUpPos : _DoorDownPos);
      break;
    case DoorState::MoveDown: {
      if (MgrAudio* audio = App::MgrAudio()) audio->Play("sluices_close");
      for (auto& door : _Doors)
        if (engine::GameObject* d = door.Get())
          engine::TweenPosition::Begin(d, kDoorSeconds, {d->transform().localPosition().x, _DoorDownPos, 0});
      engine::WeakRef<CanalLock> self = this;
      if (MgrTool* tool = App::MgrTool())
        tool->YieldMethod(kDoorSeconds, [self] {
          if (CanalLock* lock = self.Get()) lock->_WaterState(WaterState::MoveUp);
        });
      break;
    }
  }
  m_DoorState = state;
}

void CanalLock::_WaterState(WaterState state) {
  if (state == m_WaterState) return;
  engine::GameObject* water = _Water.Get();
  switch (state) {
    case WaterState::Up:
      SetLocalY(water, _WaterUpPos);
      break;
    case WaterState::Down:
      SetLocalY(water, _WaterDownPos);
      break;
    case WaterState::Mid:
      SetLocalY(water, _WaterMidPos);
      break;
    case WaterState::MoveUp: {
      // The water's trigger colliders stay off for the whole rise and come back only after the car
      // has been let go.
      SetWaterTriggers(false);
      if (MgrAudio* audio = App::MgrAudio()) audio->Play("water_grow_loop", true);
      if (water) engine::TweenPosition::Begin(water, kRiseSeconds, {water->transform().localPosition().x, _WaterUpPos, 0});
      MS_Exp* exp = m_MgrScene.Get();
      m_Car = exp ? exp->_Car.Get() : nullptr;
      // As a child of the water the car follows its tween; passing true keeps the car's world
      // position, so it does not jump when attached.
      if (Car* car = m_Car.Get(); car && water) car->transform().SetParent(&water->transform(), true);
      // The timer remembers the number of its own rise. If this one is 1 and OnDestroy raises the
      // count to 2, the late callback sees the mismatch and does nothing. A car put back at the
      // start leaves the number alone, so the water still finishes.
      const uint64_t rise = ++m_Rise;
      engine::WeakRef<CanalLock> self = this;
      if (MgrTool* tool = App::MgrTool())
        tool->YieldMethod(kRiseSeconds, [self, rise] {
          CanalLock* lock = self.Get();
          if (!lock || lock->m_Rise != rise) return;
          // The car is released before the water is set to its final height, so that last
          // correction cannot move it.
          lock->PutDownCar();
          lock->_WaterState(WaterState::Up);
          lock->SetWaterTriggers(true);
          if (MgrAudio* audio = App::MgrAudio()) audio->DestroyAudio("water_grow_loop", 0);
        });
      break;
    }
  }
  m_WaterState = state;
}

void CanalLock::SetWaterTriggers(bool on) {
  // The list holds every collider found under the water, so solid ones are skipped here and keep
  // their state.
  for (auto& c : m_WaterTris)
    if (engine::Collider2D* collider = c.Get(); collider && collider->isTrigger()) collider->SetEnabled(on);
}

void CanalLock::PutDownCar() {
  // Forgetting the car first makes a repeated call harmless, as when it is put back mid-rise and
  // the timer ends later. It is detached only if the water is still its parent; a car attached
  // elsewhere since then stays there.
  Car* car = m_Car.Get();
  m_Car = nullptr;
  if (!car) return;
  engine::Transform* parent = car->transform().parent();
  if (parent && _Water && parent == &_Water->transform()) car->transform().SetParent(nullptr, true);
}

// A lock that goes while its water carries the car puts the car down rather than
// taking it along.
void CanalLock::OnDestroy() {
  ++m_Rise;
  PutDownCar();
}

}  // namespace game
