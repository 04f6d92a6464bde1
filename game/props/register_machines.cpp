/*
 * Describes the machines with moving parts, such as lifts, locks and loops, to the component
 * registry. Each chain ties the name of a field to a member, lists the fields the machine needs,
 * and adds the state to be read while it runs. States are given by name through the tables below,
 * and a reference to the car through ObjectOf as a game object.
 */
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

// Turns a reference to a component into one to its game object; an empty reference stays empty. T
// must be a complete type here, which is why car.h is included although the code only names
// members of the machines.
template <typename T>
engine::WeakRef<engine::GameObject> ObjectOf(const engine::WeakRef<T>& c) {
  return c ? c->gameObject() : nullptr;
}

// The numbers belong to one enum each, so the tables cannot be swapped: Up is 1 for a lift but 0
// for water and doors, and MoveUp is 2 for a lift but 3 for water.
const std::vector<std::pair<std::string, int>> kLiftStates = {{"Down", 0}, {"Up", 1}, {"MoveUp", 2}, {"MoveDown", 3}};
const std::vector<std::pair<std::string, int>> kWaterStates = {{"Up", 0}, {"Down", 1}, {"Mid", 2}, {"MoveUp", 3}};
const std::vector<std::pair<std::string, int>> kDoorStates = {{"Up", 0}, {"Down", 1}, {"MoveDown", 2}};
const std::vector<std::pair<std::string, int>> kPoleStates = {{"Left", 0}, {"Right", 1}};
// Where a machine moves its parts, from the machine: no machine spans a thousand units.
constexpr engine::FieldRange kLocalPosition{-1000, 1000};

}  // namespace

void RegisterMachineComponents() {
  auto& r = engine::Registry::Instance();
  // Both end positions are relative to the lift, so a lift can be placed elsewhere in a level
  // without new numbers. _Wheels is not among the needed fields and may stay empty.
  r.Register<Lift>("Lift")
      .Field("_Move", &Lift::move_)
      .Field("_Left", &Lift::left_)
      .Field("_Right", &Lift::right_)
      .Field("_UpPos", &Lift::upPos_, kLocalPosition)
      .Field("_DownPos", &Lift::downPos_, kLocalPosition)
      .Field("_Wheels", &Lift::wheels_)
      .Needs({"_Move", "_Left", "_Right"})
      .EnumState("m_State", &Lift::m_State, kLiftStates)
      .State("m_Car", [](const Lift& l) { return ObjectOf(l.m_Car); });
  // Only the left trigger is needed; a plank with nothing to ignore leaves _Ignore out.
  r.Register<TippingPlank>("TippingPlank")
      .Field("_Ignore", &TippingPlank::ignore_)
      .Field("_LeftTri", &TippingPlank::leftTri_)
      .Needs({"_LeftTri"});
  // _AddForce may be negative, so its sign can choose the direction, while _UpMass starts at 0.
  // The springs, the sprite and _DownTri are not among the needed fields; Fault gets the whole
  // board, not one value.
  r.Register<Springboard>("Springboard")
      .Field("_LeftSprings", &Springboard::leftSprings_)
      .Field("_RightSprings", &Springboard::rightSprings_)
      .Field("_EnterTri", &Springboard::enterTri_)
      .Field("_Bottom", &Springboard::bottom_)
      .Field("_Bridge", &Springboard::bridge_)
      .Field("_BridgeSprite", &Springboard::bridgeSprite_)
      .Field("_UpMass", &Springboard::upMass_, {0, 100000})
      .Field("_AddForce", &Springboard::addForce_, {-100000, 100000})
      .Field("_DownTri", &Springboard::downTri_)
      .State("m_LeftX", &Springboard::m_LeftX)
      .State("m_RightX", &Springboard::m_RightX)
      .State("m_Time", &Springboard::m_Time)
      .Needs({"_EnterTri", "_Bottom", "_Bridge"})
      .Check([](const Springboard& s) { return s.Fault(); });
  // m_BallStartPos is listed as state, so it can be read but is not one of the fields to fill in.
  r.Register<Seesaw>("Seesaw")
      .Field("_EnterTri", &Seesaw::enterTri_)
      .Field("_Ball", &Seesaw::ball_)
      .Field("_Body", &Seesaw::body_)
      .State("m_BallStartPos", &Seesaw::m_BallStartPos)
      .Needs({"_EnterTri", "_Ball", "_Body"});
  // _MidTri is the one trigger that is not needed, so a lock can do without a middle level. The
  // water has a Mid state for it, the doors do not. All five positions are relative to the lock
  // and share one range.
  r.Register<CanalLock>("CanalLock")
      .Field("_Water", &CanalLock::water_)
      .Field("_UpTri", &CanalLock::upTri_)
      .Field("_DownTri", &CanalLock::downTri_)
      .Field("_MidTri", &CanalLock::midTri_)
      .Field("_Doors", &CanalLock::doors_)
      .Field("_WaterTri", &CanalLock::waterTri_)
      .Field("_WaterUpPos", &CanalLock::waterUpPos_, kLocalPosition)
      .Field("_WaterDownPos", &CanalLock::waterDownPos_, kLocalPosition)
      .Field("_WaterMidPos", &CanalLock::waterMidPos_, kLocalPosition)
      .Field("_DoorUpPos", &CanalLock::doorUpPos_, kLocalPosition)
      .Field("_DoorDownPos", &CanalLock::doorDownPos_, kLocalPosition)
      .Needs({"_Water", "_UpTri", "_DownTri", "_Doors", "_WaterTri"})
      .EnumState("m_WaterState", &CanalLock::m_WaterState, kWaterStates)
      .EnumState("m_DoorState", &CanalLock::m_DoorState, kDoorStates)
      .State("m_Car", [](const CanalLock& l) { return ObjectOf(l.m_Car); });
  // The two joints are needed, the list of colliders to ignore is not.
  r.Register<DoubleDoor>("DoubleDoor")
      .Field("_IgnoreColliders", &DoubleDoor::ignoreColliders_)
      .Field("_LeftJoint", &DoubleDoor::leftJoint_)
      .Field("_RightJoint", &DoubleDoor::rightJoint_)
      .Needs({"_LeftJoint", "_RightJoint"})
      .State("m_OpenFlag", &DoubleDoor::m_OpenFlag);
  // All nine fields are needed, for the road works with triggers on both sides. Needs refers to
  // fields by their text, so a renamed field must be renamed there as well.
  r.Register<LoopRoad>("LoopRoad")
      .Field("_Pole", &LoopRoad::pole_)
      .Field("_Road", &LoopRoad::road_)
      .Field("_EnterTrigger", &LoopRoad::enterTrigger_)
      .Field("_PoleModeTriLeft", &LoopRoad::poleModeTriLeft_)
      .Field("_PoleModeTriRight", &LoopRoad::poleModeTriRight_)
      .Field("_ExitTriLeft", &LoopRoad::exitTriLeft_)
      .Field("_ExitTriRight", &LoopRoad::exitTriRight_)
      .Field("_PreEnterTriLeft", &LoopRoad::preEnterTriLeft_)
      .Field("_PreEnterTriRight", &LoopRoad::preEnterTriRight_)
      .EnumState("m_PoleState", &LoopRoad::m_PoleState, kPoleStates)
      .Needs({"_Pole", "_Road", "_EnterTrigger", "_PoleModeTriLeft", "_PoleModeTriRight", "_ExitTriLeft",
              "_ExitTriRight", "_PreEnterTriLeft", "_PreEnterTriRight"});
}

}  // namespace game
