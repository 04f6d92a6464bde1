#include "game/menus/register.h"

#include "engine/core/registry.h"
#include "game/core/mgr_scene.h"
#include "game/menus/car_button.h"
#include "game/menus/confirm_view.h"
#include "game/menus/exp_button.h"
#include "game/menus/grid.h"
#include "game/menus/grid_drag.h"
#include "game/menus/home.h"
#include "game/menus/ms_logo.h"
#include "game/menus/ms_new_car.h"
#include "game/menus/ms_sc.h"
#include "game/menus/ms_se.h"
#include "game/menus/num_lock_view.h"
#include "game/menus/photo_car.h"
#include "game/menus/points.h"
#include "game/menus/quit_app.h"
#include "game/menus/splash_screen.h"
#include "game/menus/title.h"

namespace game {

namespace {

void RegisterGarage(engine::Registry& r) {
  r.Register<Grid>("Grid")
      .Enum("_SortType", &Grid::_SortType, {{"Horizontal", 0}, {"Vertical", 1}})
      .Field("_CellNumX", &Grid::_CellNumX)
      .Field("_CellNumY", &Grid::_CellNumY)
      .Field("_CellWidth", &Grid::_CellWidth)
      .Field("_CellHeight", &Grid::_CellHeight)
      .Field("_DragThreshold", &Grid::_DragThreshold)
      .State("m_CurrentPage", &Grid::m_CurrentPage)
      .State("m_PageLength", &Grid::m_PageLength)
      .State("m_Items", [](const Grid& g) { return static_cast<int>(g.m_Items.size()); })
      .State("_PageCount", [](const Grid& g) { return g._PageCount(); });
  r.Register<GridDrag>("GridDrag");
  r.Register<Points>("Points")
      .Field("_Point", &Points::_Point)
      .State("m_Points", [](const Points& p) { return static_cast<int>(p.m_Points.size()); })
      .State("lit", [](const Points& p) { return p.LitCount(); });
  r.Register<PhotoCar>("PhotoCar")
      .Field("_WheelPrefabs", &PhotoCar::_WheelPrefabs)
      .Field("_TopLightPrefabs", &PhotoCar::_TopLightPrefabs)
      .Field("_RocketPrefabs", &PhotoCar::_RocketPrefabs)
      .Field("_SmokePrefabs", &PhotoCar::_SmokePrefabs)
      .Field("_PropPrefabs", &PhotoCar::_PropPrefabs)
      .Field("_LeftWheel", &PhotoCar::_LeftWheel)
      .Field("_RightWheel", &PhotoCar::_RightWheel)
      .Field("_LeftWheelJoint", &PhotoCar::_LeftWheelJoint)
      .Field("_RightWheelJoint", &PhotoCar::_RightWheelJoint)
      .Field("_LeftWheelSpring", &PhotoCar::_LeftWheelSpring)
      .Field("_RightWheelSpring", &PhotoCar::_RightWheelSpring)
      .Field("_TopLight", &PhotoCar::_TopLight)
      .Field("_TopLightPos", &PhotoCar::_TopLightPos)
      .Field("_GCenter", &PhotoCar::_GCenter)
      .Field("_Body", &PhotoCar::_Body)
      .Field("_BodyCollider", &PhotoCar::_BodyCollider)
      .Field("_Mask", &PhotoCar::_Mask)
      .Field("_Delete", &PhotoCar::_Delete)
      .EnumState("m_State", [](const PhotoCar& p) { return p.m_State; },
                 {{"Default", 0}, {"Open", 1}, {"SureDelete", 2}, {"CanDelete", 3}})
      .State("m_CarData", [](const PhotoCar& p) { return p.m_CarData ? p.m_CarData->_BodyName : std::string(); });
  r.Register<MS_NewCar, MgrScene>("MS_NewCar")
      .Field("_AddButton", &MS_NewCar::_AddButton)
      .Field("_Grid", &MS_NewCar::_Grid)
      .Field("_Points", &MS_NewCar::_Points)
      .Field("_CarButtonPrefabs", &MS_NewCar::_CarButtonPrefabs)
      .Field("_DeleteButton", &MS_NewCar::_DeleteButton)
      .State("_CanDelete", [](const MS_NewCar& s) { return s._CanDelete(); });
}

void RegisterSceneFlow(engine::Registry& r) {
  r.Register<SplashScreen>("SplashScreen").Field("BrandLogo", &SplashScreen::BrandLogo);
  r.Register<MS_Logo, MgrScene>("MS_Logo").State("m_Click", &MS_Logo::m_Click);
  r.Register<Title, MgrScene>("Title")
      .Field("_Page1", &Title::_Page1)
      .Field("_Page2", &Title::_Page2)
      .Field("_Car", &Title::_Car)
      .Field("_Play", &Title::_Play)
      .Field("_Dino", &Title::_Dino)
      .Field("_Title_EN", &Title::_Title_EN)
      .Field("_Title_CN", &Title::_Title_CN)
      .Field("_Title_CN2", &Title::_Title_CN2)
      .Field("_Shadow", &Title::_Shadow);
  r.Register<MS_SC, MgrScene>("MS_SC");
  r.Register<CarButton>("CarButton").Field("_ID", &CarButton::_ID).Field("_AudioName", &CarButton::_AudioName);
  r.Register<MS_SE, MgrScene>("MS_SE").State("_isCanOnClick", &MS_SE::_isCanOnClick);
  r.Register<ExpButton>("ExpButton")
      .Field("_ExpName", &ExpButton::_ExpName)
      .State("m_Sprites", [](const ExpButton& b) { return static_cast<int>(b.m_Sprites.size()); });
  r.Register<QuitApp>("QuitApp")
      .Enum("_BackType", &QuitApp::_BackType, {{"Defult", 0}, {"Quit", 1}, {"Title", 2}, {"EXP", 3}});
  r.Register<ConfirmView>("ConfirmView")
      .Field("_Chinese", &ConfirmView::_Chinese)
      .Field("_English", &ConfirmView::_English)
      .Field("closeButton", &ConfirmView::closeButton)
      .Field("trueButton", &ConfirmView::trueButton);
  r.Register<NumLockView>("NumLockView")
      .Field("_Close", &NumLockView::_Close)
      .Field("_AddNum1", &NumLockView::_AddNum1)
      .Field("_AddNum2", &NumLockView::_AddNum2)
      .Field("_QuePos", &NumLockView::_QuePos)
      .Field("_HiEn", &NumLockView::_HiEn)
      .Field("_HiCn", &NumLockView::_HiCn)
      .Field("_Anses", &NumLockView::_Anses)
      .Field("_AnsNums", &NumLockView::_AnsNums)
      .Field("_Stars", &NumLockView::_Stars)
      .State("m_TrueAnsID", &NumLockView::m_TrueAnsID)
      .State("m_Decided", &NumLockView::m_Decided)
      .State("m_Round", &NumLockView::m_Round)
      .State("m_Answers", [](const NumLockView& v) { return std::vector<int32_t>(v.m_Answers.begin(), v.m_Answers.end()); });
  r.Register<Home>("Home")
      .Field("_LockSprite", &Home::_LockSprite)
      .Field("_UnlockSprite", &Home::_UnlockSprite)
      .Field("_NextLevel", &Home::_NextLevel)
      .State("m_Lock", &Home::m_Lock)
      .State("m_PressLock", &Home::m_PressLock);
}

}  // namespace

void RegisterMenusComponents() {
  auto& r = engine::Registry::Instance();
  RegisterGarage(r);
  RegisterSceneFlow(r);
}

}  // namespace game
