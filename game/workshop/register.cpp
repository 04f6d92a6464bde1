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

const std::vector<std::pair<std::string, int>> kPieceStates = {{"Carry", 0},      {"PreDrag", 1}, {"Drag", 2},
                                                               {"Drop", 3},       {"PreBinding", 4},
                                                               {"Binding", 5},    {"Destroy", 6}};
const std::vector<std::pair<std::string, int>> kAppearStates = {{"Appear", 0}, {"Disappear", 1}};

}  // namespace

void RegisterWorkshopComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<DragObject>("DragObject")
      .Field("_DragScale", &DragObject::dragScale_)
      .Field("_CurrentPos", &DragObject::currentPos_)
      .State("m_Started", &DragObject::m_Started)
      .State("m_Pressed", &DragObject::m_Pressed)
      .State("m_LastPos", &DragObject::m_LastPos)
      .State("m_TouchID", &DragObject::m_TouchID);
  using R = DragRangeObject;
  r.Register<R, DragObject>("DragRangeObject")
      .Enum("_Side", &R::side_, {{"Center", 0}, {"Left", 1}, {"Right", 2}})
      .Field("_MoveRange", &R::moveRange_)
      .Field("_FixCenter", &R::fixCenter_)
      .Field("_CenterPos", &R::centerPos_)
      .State("m_XMoveRange", &R::m_XMoveRange)
      .State("m_YMoveRange", &R::m_YMoveRange)
      .State("m_Pos", &R::m_Pos)
      .State("m_RePos", &R::m_RePos);
  r.Register<Wheel, DragObject>("Wheel")
      .Field("_Bottom", &Wheel::bottom_)
      .Field("_ID", &Wheel::id_)
      .Field("m_PreDragDistance", &Wheel::m_PreDragDistance)
      .EnumState("m_State", [](const Wheel& w) { return w.m_State; }, kPieceStates)
      .EnumState("m_AppearState", [](const Wheel& w) { return w.m_AppearState; }, kAppearStates)
      .State("m_StartLocalPos", &Wheel::m_StartLocalPos)
      .State("m_StartParent", &Wheel::m_StartParent);
  r.Register<Paster, DragObject>("Paster")
      .Field("_Texture", &Paster::texture_)
      .State("m_StartPos", &Paster::m_StartPos)
      .State("m_CanPaster", &Paster::m_CanPaster)
      .State("m_Printing", &Paster::m_Printing);
  r.Register<Decorate, DragObject>("Decorate")
      .Enum("_Type", &Decorate::type_, {{"Rocket", 0}, {"Smoke", 1}, {"prop", 2}, {"Toplight", 3}})
      .Field("_RecPos", &Decorate::recPos_)
      .Field("_RecRange", &Decorate::recRange_)
      .LayerMask("_LayerMask", &Decorate::layerMask_)
      .Field("_ID", &Decorate::id_)
      .Field("m_PreDragDistance", &Decorate::m_PreDragDistance)
      .Field("m_MaxRayLength", &Decorate::m_MaxRayLength)
      .EnumState("m_State", [](const Decorate& d) { return d.m_State; }, kPieceStates)
      .EnumState("m_AppearState", [](const Decorate& d) { return d.m_AppearState; }, kAppearStates)
      .State("m_StartLocalPos", &Decorate::m_StartLocalPos)
      .State("m_RecPosOverCarBody", &Decorate::m_RecPosOverCarBody)
      .State("m_RecRangeOverCarBody", &Decorate::m_RecRangeOverCarBody)
      .State("m_StartParent", &Decorate::m_StartParent);
  r.Register<CarModel>("CarModel")
      .Field("_LeftWheelJoint", &CarModel::leftWheelJoint_)
      .Field("_RightWheelJoint", &CarModel::rightWheelJoint_)
      .Field("_LeftWheel", &CarModel::leftWheel_)
      .Field("_RightWheel", &CarModel::rightWheel_)
      .Field("_LeftSpring", &CarModel::leftSpring_)
      .Field("_RightSpring", &CarModel::rightSpring_)
      .Field("_GCenter", &CarModel::gCenter_)
      .Field("_TopLightPos", &CarModel::topLightPos_)
      .Field("_TopLight", &CarModel::topLight_)
      .Field("_TopLightHint", &CarModel::topLightHint_)
      .Field("_AreaPaint", &CarModel::areaPaint_)
      .Field("_DinoPrefab", &CarModel::dinoPrefab_)
      .Field("_Rocker", &CarModel::rocker_)
      .Field("_Body", &CarModel::body_)
      .Field("m_RecWheelDistance", &CarModel::m_RecWheelDistance)
      .Field("m_RecTopLightDistance", &CarModel::m_RecTopLightDistance)
      .State("m_DinoAnim", &CarModel::m_DinoAnim)
      .State("m_DinoPos", &CarModel::m_DinoPos)
      .State("m_StopTime", &CarModel::m_StopTime);
  using B = MS_Builder;
  r.Register<B, MgrScene>("MS_Builder")
      .Field("_ModeCenters", &B::modeCenters_)
      .Field("_LeftModeButton", &B::leftModeButton_)
      .Field("_RightModeButton", &B::rightModeButton_)
      .Field("_Carry", &B::carry_)
      .Field("_Wall", &B::wall_)
      .Field("_BG1", &B::bg1_)
      .Field("_BG2", &B::bg2_)
      .Field("_Wheel", &B::wheel_)
      .Field("_NextLevel", &B::nextLevel_)
      .Field("_PaintDrag", &B::paintDrag_)
      .Field("_CurrentBrush", &B::currentBrush_)
      .Field("_ColorBar", &B::colorBar_)
      .Field("_BrushButtons", &B::brushButtons_)
      .Field("_WheelPoses", &B::wheelPoses_)
      .Field("_WheelPrefabs", &B::wheelPrefabs_)
      .Field("_DecoratePoses", &B::decoratePoses_)
      .Field("_CarModelsPrefabs", &B::carModelsPrefabs_)
      .Field("_RocketsPrefabs", &B::rocketsPrefabs_)
      .Field("_SmokesPrefabs", &B::smokesPrefabs_)
      .Field("_PropsPrefabs", &B::propsPrefabs_)
      .Field("_TopLightsPrefabs", &B::topLightsPrefabs_)
      .EnumState("m_BuilderMode", [](const B& b) { return b.m_BuilderMode; },
                 {{"Paint", 0}, {"Wheel", 1}, {"Paster", 2}, {"Decorate", 3}, {"End", 4}})
      .State("_CarModel", &B::carModel_)
      .State("_AreaPaint", &B::areaPaint_)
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
