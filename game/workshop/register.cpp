/*
 * Describes the workshop's component types to the engine's registry under text names, one chained
 * call per type. Each chain separates the members given as fields from those given as run-time
 * state, and gives enums a table that pairs names with numbers. The two tables at the top are
 * shared by the wheel and decoration chains, because both types use the same piece states. The
 * function keeps nothing itself: the registry singleton holds the result.
 */
#include "game/workshop/register.h"

#include "engine/core/registry.h"
#include "game/paint/brush_button.h"
#include "game/paint/color_bar.h"
#include "game/workshop/car_model.h"
#include "game/workshop/decorate.h"
#include "game/workshop/drag_range_object.h"
#include "game/workshop/ms_builder.h"
#include "game/workshop/paster.h"
#include "game/workshop/wheel.h"

namespace game {

namespace {

// The numbers repeat the values of PieceState by hand, and the compiler does not compare them. A
// state that is added or renumbered there has to be changed here too, or it is reported under the
// wrong name. Both tables are built during static initialization, so the registration must not be
// called from another source file's static initializer.
const std::vector<std::pair<std::string, int>> kPieceStates = {{"Carry", 0},      {"PreDrag", 1}, {"Drag", 2},
                                                               {"Drop", 3},       {"PreBinding", 4},
                                                               {"Binding", 5},    {"Destroy", 6}};
const std::vector<std::pair<std::string, int>> kAppearStates = {{"Appear", 0}, {"Disappear", 1}};

}  // namespace

void RegisterWorkshopComponents() {
  auto& r = engine::Registry::Instance();
  // Registered ahead of the four types below that name DragObject as their base. They list just
  // their own members and do not repeat these.
  r.Register<DragObject>("DragObject")
      .Field("_DragScale", &DragObject::_DragScale)
      .Field("_CurrentPos", &DragObject::_CurrentPos)
      .State("m_Started", &DragObject::m_Started)
      .State("m_Pressed", &DragObject::m_Pressed)
      .State("m_LastPos", &DragObject::m_LastPos)
      .State("m_TouchID", &DragObject::m_TouchID);
  using R = DragRangeObject;
  r.Register<R, DragObject>("DragRangeObject")
      .Enum("_Side", &R::_Side, {{"Center", 0}, {"Left", 1}, {"Right", 2}})
      .Field("_MoveRange", &R::_MoveRange)
      .Field("_FixCenter", &R::_FixCenter)
      .Field("_CenterPos", &R::_CenterPos)
      .State("m_XMoveRange", &R::m_XMoveRange)
      .State("m_YMoveRange", &R::m_YMoveRange)
      .State("m_Pos", &R::m_Pos)
      .State("m_RePos", &R::m_RePos);
  // The prefix of a name does not tell which kind it is: m_PreDragDistance is a field here
  // although it starts with m_. The enum states are given as lambdas on a const object, so they
  // read the state without running the actions that Wheel::_State performs on a change. m_MgrScene
  // and m_Sprite are not listed; Start looks both up.
  r.Register<Wheel, DragObject>("Wheel")
      .Field("_Bottom", &Wheel::_Bottom)
      .Field("_ID", &Wheel::_ID)
      .Field("m_PreDragDistance", &Wheel::m_PreDragDistance)
      .EnumState("m_State", [](const Wheel& w) { return w.m_State; }, kPieceStates)
      .EnumState("m_AppearState", [](const Wheel& w) { return w.m_AppearState; }, kAppearStates)
      .State("m_StartLocalPos", &Wheel::m_StartLocalPos)
      .State("m_StartParent", &Wheel::m_StartParent);
  r.Register<Paster, DragObject>("Paster")
      .Field("_Texture", &Paster::_Texture)
      .State("m_StartPos", &Paster::m_StartPos)
      .State("m_CanPaster", &Paster::m_CanPaster)
      .State("m_Printing", &Paster::m_Printing);
  // The names are data, not labels. "prop" is lower case unlike its neighbours, and respelling it
  // changes the text that stands for the value 2.
  r.Register<Decorate, DragObject>("Decorate")
      .Enum("_Type", &Decorate::_Type, {{"Rocket", 0}, {"Smoke", 1}, {"prop", 2}, {"Toplight", 3}})
      .Field("_RecPos", &Decorate::_RecPos)
      .Field("_RecRange", &Decorate::_RecRange)
      .LayerMask("_LayerMask", &Decorate::_LayerMask)
      .Field("_ID", &Decorate::_ID)
      .Field("m_PreDragDistance", &Decorate::m_PreDragDistance)
      .Field("m_MaxRayLength", &Decorate::m_MaxRayLength)
      .EnumState("m_State", [](const Decorate& d) { return d.m_State; }, kPieceStates)
      .EnumState("m_AppearState", [](const Decorate& d) { return d.m_AppearState; }, kAppearStates)
      .State("m_StartLocalPos", &Decorate::m_StartLocalPos)
      .State("m_RecPosOverCarBody", &Decorate::m_RecPosOverCarBody)
      .State("m_RecRangeOverCarBody", &Decorate::m_RecRangeOverCarBody)
      .State("m_StartParent", &Decorate::m_StartParent);
  r.Register<CarModel>("CarModel")
      .Field("_LeftWheelJoint", &CarModel::_LeftWheelJoint)
      .Field("_RightWheelJoint", &CarModel::_RightWheelJoint)
      .Field("_LeftWheel", &CarModel::_LeftWheel)
      .Field("_RightWheel", &CarModel::_RightWheel)
      .Field("_LeftSpring", &CarModel::_LeftSpring)
      .Field("_RightSpring", &CarModel::_RightSpring)
      .Field("_GCenter", &CarModel::_GCenter)
      .Field("_TopLightPos", &CarModel::_TopLightPos)
      .Field("_TopLight", &CarModel::_TopLight)
      .Field("_TopLightHint", &CarModel::_TopLightHint)
      .Field("_AreaPaint", &CarModel::_AreaPaint)
      .Field("_DinoPrefab", &CarModel::_DinoPrefab)
      .Field("_Rocker", &CarModel::_Rocker)
      .Field("_Body", &CarModel::_Body)
      .Field("m_RecWheelDistance", &CarModel::m_RecWheelDistance)
      .Field("m_RecTopLightDistance", &CarModel::m_RecTopLightDistance)
      .State("m_DinoAnim", &CarModel::m_DinoAnim)
      .State("m_DinoPos", &CarModel::m_DinoPos)
      .State("m_StopTime", &CarModel::m_StopTime);
  using B = MS_Builder;
  // _CarModel and _AreaPaint are listed as state in spite of their underscore, whereas CarModel
  // registers its own _AreaPaint as a field. The mode table is written in place because no other
  // type here uses it; like the shared tables, it has to follow its enum by hand.
  r.Register<B, MgrScene>("MS_Builder")
      .Field("_ModeCenters", &B::_ModeCenters)
      .Field("_LeftModeButton", &B::_LeftModeButton)
      .Field("_RightModeButton", &B::_RightModeButton)
      .Field("_Carry", &B::_Carry)
      .Field("_Wall", &B::_Wall)
      .Field("_BG1", &B::_BG1)
      .Field("_BG2", &B::_BG2)
      .Field("_Wheel", &B::_Wheel)
      .Field("_NextLevel", &B::_NextLevel)
      .Field("_PaintDrag", &B::_PaintDrag)
      .Field("_CurrentBrush", &B::_CurrentBrush)
      .Field("_ColorBar", &B::_ColorBar)
      .Field("_BrushButtons", &B::_BrushButtons)
      .Field("_WheelPoses", &B::_WheelPoses)
      .Field("_WheelPrefabs", &B::_WheelPrefabs)
      .Field("_DecoratePoses", &B::_DecoratePoses)
      .Field("_CarModelsPrefabs", &B::_CarModelsPrefabs)
      .Field("_RocketsPrefabs", &B::_RocketsPrefabs)
      .Field("_SmokesPrefabs", &B::_SmokesPrefabs)
      .Field("_PropsPrefabs", &B::_PropsPrefabs)
      .Field("_TopLightsPrefabs", &B::_TopLightsPrefabs)
      .EnumState("m_BuilderMode", [](const B& b) { return b.m_BuilderMode; },
                 {{"Paint", 0}, {"Wheel", 1}, {"Paster", 2}, {"Decorate", 3}, {"End", 4}})
      .State("_CarModel", &B::_CarModel)
      .State("_AreaPaint", &B::_AreaPaint)
      .State("m_RocketsList", &B::m_RocketsList)
      .State("m_SmokesList", &B::m_SmokesList)
      .State("m_PropsList", &B::m_PropsList)
      .State("m_TopLightList", &B::m_TopLightList)
      .State("m_BindingDecorates", &B::m_BindingDecorates)
      .State("m_CanWheelRot", &B::m_CanWheelRot)
      .State("m_WheelRotDir", &B::m_WheelRotDir)
      .State("m_MinSpriteOrder", &B::m_MinSpriteOrder)
      .State("m_Saves", &B::m_Saves);
}

}  // namespace game
