// A canal lock: a car in the chamber has the gate shut behind it and the water lift it
// in 5 s to the upper road; triggers on either side set the levels for the way in. A car put
// back at the start while the water carries it is let go at once (the water rises on without
// it); the level trigger before the lock sets the lock for its next visit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class Car;
class MS_Exp;

class CanalLock final : public engine::Behaviour {
 public:
  enum class WaterState : int32_t { Up = 0, Down = 1, Mid = 2, MoveUp = 3 };
  static inline const engine::EnumNames kWaterStateNames = {{"Up", 0}, {"Down", 1}, {"Mid", 2}, {"MoveUp", 3}};
  enum class DoorState : int32_t { Up = 0, Down = 1, MoveDown = 2 };
  static inline const engine::EnumNames kDoorStateNames = {{"Up", 0}, {"Down", 1}, {"MoveDown", 2}};

  engine::WeakRef<engine::GameObject> water_;  // the water of the chamber
  engine::WeakRef<engine::GameObject> upTri_, downTri_, midTri_;  // level triggers; the middle one optional
  std::vector<engine::WeakRef<engine::GameObject>> doors_;
  engine::WeakRef<engine::GameObject> waterTri_;  // inside the chamber
  float waterUpPos_ = 0, waterDownPos_ = 0, waterMidPos_ = 0;  // local y of the water
  float doorUpPos_ = 0, doorDownPos_ = 0;                      // local y of the gates
  engine::WeakRef<MS_Exp> m_MgrScene;
  std::vector<engine::WeakRef<engine::Collider2D>> m_WaterTris;

  WaterState m_WaterState = WaterState::Up;
  DoorState m_DoorState = DoorState::Up;
  engine::WeakRef<Car> m_Car;  // the car the rising water carries

  WaterState GetWaterState() const { return m_WaterState; }
  void SetWaterState(WaterState state);
  DoorState GetDoorState() const { return m_DoorState; }
  void SetDoorState(DoorState state);

  void Start() override;
  void OnDestroy() override;

  void OnLevelTrigger(engine::GameObject* trigger, engine::GameObject* other);
  void OnChamber(engine::GameObject* other);
  // The car stands at the start again.
  void OnCarPutBack() { PutDownCar(); }

 private:
  void SetWaterTriggers(bool on);
  void PutDownCar();
  uint64_t m_Rise = 0;  // numbers the rises, so one cut short sends no late end
};

void RegisterCanalLock(engine::Registry& r);

}  // namespace game
