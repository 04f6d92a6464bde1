#include "engine/core/registry.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/drive/car.h"
#include "game/props/canal_lock.h"
#include "game/props/double_door.h"
#include "game/props/lift.h"
#include "game/props/loop_road.h"
#include "game/props/register.h"
#include "game/props/seesaw.h"
#include "game/props/springboard.h"
#include "game/props/tipping_plank.h"

namespace game {

namespace {

template <typename T>
engine::WeakRef<engine::GameObject> ObjectOf(const engine::WeakRef<T>& c) {
  return c ? c->gameObject() : nullptr;
}

const std::vector<std::pair<std::string, int>> kLiftStates = {{"Down", 0}, {"Up", 1}, {"MoveUp", 2}, {"MoveDown", 3}};
const std::vector<std::pair<std::string, int>> kWaterStates = {{"Up", 0}, {"Down", 1}, {"Mid", 2}, {"MoveUp", 3}};
const std::vector<std::pair<std::string, int>> kDoorStates = {{"Up", 0}, {"Down", 1}, {"MoveDown", 2}};
const std::vector<std::pair<std::string, int>> kPoleStates = {{"Left", 0}, {"Right", 1}};
// Where a machine moves its parts, from the machine: no machine spans a thousand units.
constexpr engine::FieldRange kLocalPosition{-1000, 1000};

}  // namespace

void RegisterMachineComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<Lift>("Lift")
      .Field("_Move", &Lift::_Move)
      .Field("_Left", &Lift::_Left)
      .Field("_Right", &Lift::_Right)
      .Field("_UpPos", &Lift::_UpPos, kLocalPosition)
      .Field("_DownPos", &Lift::_DownPos, kLocalPosition)
      .Field("_Wheels", &Lift::_Wheels)
      .Needs({"_Move", "_Left", "_Right"})
      .EnumState("m_State", &Lift::m_State, kLiftStates)
      .State("m_Car", [](const Lift& l) { return ObjectOf(l.m_Car); });
  r.Register<TippingPlank>("TippingPlank")
      .Field("_Ignore", &TippingPlank::_Ignore)
      .Field("_LeftTri", &TippingPlank::_LeftTri)
      .Needs({"_LeftTri"});
  r.Register<Springboard>("Springboard")
      .Field("_LeftSprings", &Springboard::_LeftSprings)
      .Field("_RightSprings", &Springboard::_RightSprings)
      .Field("_EnterTri", &Springboard::_EnterTri)
      .Field("_Bottom", &Springboard::_Bottom)
      .Field("_Bridge", &Springboard::_Bridge)
      .Field("_BridgeSprite", &Springboard::_BridgeSprite)
      .Field("_UpMass", &Springboard::_UpMass, {0, 100000})
      .Field("_AddForce", &Springboard::_AddForce, {-100000, 100000})
      .Field("_DownTri", &Springboard::_DownTri)
      .State("m_LeftX", &Springboard::m_LeftX)
      .State("m_RightX", &Springboard::m_RightX)
      .State("m_Time", &Springboard::m_Time)
      .Needs({"_EnterTri", "_Bottom", "_Bridge"})
      .Check([](const Springboard& s) { return s.Fault(); });
  r.Register<Seesaw>("Seesaw")
      .Field("_EnterTri", &Seesaw::_EnterTri)
      .Field("_Ball", &Seesaw::_Ball)
      .Field("_Body", &Seesaw::_Body)
      .State("m_BallStartPos", &Seesaw::m_BallStartPos)
      .Needs({"_EnterTri", "_Ball", "_Body"});
  r.Register<CanalLock>("CanalLock")
      .Field("_Water", &CanalLock::_Water)
      .Field("_UpTri", &CanalLock::_UpTri)
      .Field("_DownTri", &CanalLock::_DownTri)
      .Field("_MidTri", &CanalLock::_MidTri)
      .Field("_Doors", &CanalLock::_Doors)
      .Field("_WaterTri", &CanalLock::_WaterTri)
      .Field("_WaterUpPos", &CanalLock::_WaterUpPos, kLocalPosition)
      .Field("_WaterDownPos", &CanalLock::_WaterDownPos, kLocalPosition)
      .Field("_WaterMidPos", &CanalLock::_WaterMidPos, kLocalPosition)
      .Field("_DoorUpPos", &CanalLock::_DoorUpPos, kLocalPosition)
      .Field("_DoorDownPos", &CanalLock::_DoorDownPos, kLocalPosition)
      .Needs({"_Water", "_UpTri", "_DownTri", "_Doors", "_WaterTri"})
      .EnumState("m_WaterState", &CanalLock::m_WaterState, kWaterStates)
      .EnumState("m_DoorState", &CanalLock::m_DoorState, kDoorStates)
      .State("m_Car", [](const CanalLock& l) { return ObjectOf(l.m_Car); });
  r.Register<DoubleDoor>("DoubleDoor")
      .Field("_IgnoreColliders", &DoubleDoor::_IgnoreColliders)
      .Field("_LeftJoint", &DoubleDoor::_LeftJoint)
      .Field("_RightJoint", &DoubleDoor::_RightJoint)
      .Needs({"_LeftJoint", "_RightJoint"})
      .State("m_OpenFlag", &DoubleDoor::m_OpenFlag);
  r.Register<LoopRoad>("LoopRoad")
      .Field("_Pole", &LoopRoad::_Pole)
      .Field("_Road", &LoopRoad::_Road)
      .Field("_EnterTrigger", &LoopRoad::_EnterTrigger)
      .Field("_PoleModeTriLeft", &LoopRoad::_PoleModeTriLeft)
      .Field("_PoleModeTriRight", &LoopRoad::_PoleModeTriRight)
      .Field("_ExitTriLeft", &LoopRoad::_ExitTriLeft)
      .Field("_ExitTriRight", &LoopRoad::_ExitTriRight)
      .Field("_PreEnterTriLeft", &LoopRoad::_PreEnterTriLeft)
      .Field("_PreEnterTriRight", &LoopRoad::_PreEnterTriRight)
      .EnumState("m_PoleState", &LoopRoad::m_PoleState, kPoleStates)
      .Needs({"_Pole", "_Road", "_EnterTrigger", "_PoleModeTriLeft", "_PoleModeTriRight", "_ExitTriLeft",
              "_ExitTriRight", "_PreEnterTriLeft", "_PreEnterTriRight"});
}

}  // namespace game
