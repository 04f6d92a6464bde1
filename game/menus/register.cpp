#include "game/menus/register.h"

#include "engine/core/registry.h"
#include "game/core/mgr_scene.h"
#include "game/menus/adventure_choice.h"
#include "game/menus/body_choice.h"
#include "game/menus/car_button.h"
#include "game/menus/confirm_view.h"
#include "game/menus/exp_button.h"
#include "game/menus/finish_badges.h"
#include "game/menus/grid.h"
#include "game/menus/grid_drag.h"
#include "game/menus/home.h"
#include "game/menus/ms_logo.h"
#include "game/menus/ms_new_car.h"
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
      .Enum("_SortType", &Grid::sortType_, {{"Horizontal", 0}, {"Vertical", 1}})
      .Field("_CellNumX", &Grid::cellNumX_)
      .Field("_CellNumY", &Grid::cellNumY_)
      .Field("_CellWidth", &Grid::cellWidth_)
      .Field("_CellHeight", &Grid::cellHeight_)
      .Field("_DragThreshold", &Grid::dragThreshold_)
      .State("m_CurrentPage", &Grid::m_CurrentPage)
      .State("m_PageLength", &Grid::m_PageLength)
      .State("m_Items", [](const Grid& g) { return static_cast<int>(g.m_Items.size()); })
      .State("_PageCount", [](const Grid& g) { return g.PageCount(); });
  r.Register<GridDrag>("GridDrag");
  r.Register<Points>("Points")
      .Field("_Point", &Points::point_)
      .State("m_Points", [](const Points& p) { return static_cast<int>(p.m_Points.size()); })
      .State("lit", [](const Points& p) { return p.LitCount(); });
  r.Register<FinishBadges>("FinishBadges").Field("_Badges", &FinishBadges::badges_).State("m_Shown", &FinishBadges::m_Shown);
  r.Register<PhotoCar>("PhotoCar")
      .Field("_WheelPrefabs", &PhotoCar::wheelPrefabs_)
      .Field("_TopLightPrefabs", &PhotoCar::topLightPrefabs_)
      .Field("_RocketPrefabs", &PhotoCar::rocketPrefabs_)
      .Field("_SmokePrefabs", &PhotoCar::smokePrefabs_)
      .Field("_PropPrefabs", &PhotoCar::propPrefabs_)
      .Field("_LeftWheel", &PhotoCar::leftWheel_)
      .Field("_RightWheel", &PhotoCar::rightWheel_)
      .Field("_LeftWheelJoint", &PhotoCar::leftWheelJoint_)
      .Field("_RightWheelJoint", &PhotoCar::rightWheelJoint_)
      .Field("_LeftWheelSpring", &PhotoCar::leftWheelSpring_)
      .Field("_RightWheelSpring", &PhotoCar::rightWheelSpring_)
      .Field("_TopLight", &PhotoCar::topLight_)
      .Field("_TopLightPos", &PhotoCar::topLightPos_)
      .Field("_GCenter", &PhotoCar::gCenter_)
      .Field("_Body", &PhotoCar::body_)
      .Field("_BodyCollider", &PhotoCar::bodyCollider_)
      .Field("_Mask", &PhotoCar::mask_)
      .Field("_Delete", &PhotoCar::delete_)
      .EnumState("m_State", [](const PhotoCar& p) { return p.m_State; },
                 {{"Default", 0}, {"Open", 1}, {"SureDelete", 2}, {"CanDelete", 3}})
      .State("m_CarData", [](const PhotoCar& p) { return p.m_CarData ? p.m_CarData->bodyName_ : std::string(); });
  r.Register<MS_NewCar, MgrScene>("MS_NewCar")
      .Field("_AddButton", &MS_NewCar::addButton_)
      .Field("_Grid", &MS_NewCar::grid_)
      .Field("_Points", &MS_NewCar::points_)
      .Field("_CarButtonPrefabs", &MS_NewCar::carButtonPrefabs_)
      .Field("_DeleteButton", &MS_NewCar::deleteButton_)
      .State("_CanDelete", [](const MS_NewCar& s) { return s.CanDelete(); });
}

void RegisterSceneFlow(engine::Registry& r) {
  r.Register<SplashScreen>("SplashScreen").Field("BrandLogo", &SplashScreen::BrandLogo);
  r.Register<MS_Logo, MgrScene>("MS_Logo").State("m_Click", &MS_Logo::m_Click);
  r.Register<Title, MgrScene>("Title")
      .Field("_Page1", &Title::page1_)
      .Field("_Page2", &Title::page2_)
      .Field("_Car", &Title::car_)
      .Field("_Play", &Title::play_)
      .Field("_Dino", &Title::dino_)
      .Field("_Title_EN", &Title::title_EN_)
      .Field("_Title_CN", &Title::title_CN_)
      .Field("_Title_CN2", &Title::title_CN2_)
      .Field("_Shadow", &Title::shadow_);
  r.Register<BodyChoice, MgrScene>("MS_SC");
  r.Register<CarButton>("CarButton").Field("_ID", &CarButton::id_).Field("_AudioName", &CarButton::audioName_);
  r.Register<AdventureChoice, MgrScene>("MS_SE").State("_isCanOnClick", &AdventureChoice::canChoose_);
  r.Register<ExpButton>("ExpButton")
      .Field("_ExpName", &ExpButton::expName_)
      .State("m_Sprites", [](const ExpButton& b) { return static_cast<int>(b.m_Sprites.size()); });
  r.Register<QuitApp>("QuitApp")
      .Enum("_BackType", &QuitApp::backType_, {{"Defult", 0}, {"Quit", 1}, {"Title", 2}, {"EXP", 3}});
  r.Register<ConfirmView>("ConfirmView")
      .Field("_Chinese", &ConfirmView::chinese_)
      .Field("_English", &ConfirmView::english_)
      .Field("closeButton", &ConfirmView::closeButton)
      .Field("trueButton", &ConfirmView::trueButton);
  r.Register<NumLockView>("NumLockView")
      .Field("_Close", &NumLockView::close_)
      .Field("_AddNum1", &NumLockView::addNum1_)
      .Field("_AddNum2", &NumLockView::addNum2_)
      .Field("_QuePos", &NumLockView::quePos_)
      .Field("_HiEn", &NumLockView::hiEn_)
      .Field("_HiCn", &NumLockView::hiCn_)
      .Field("_Anses", &NumLockView::anses_)
      .Field("_AnsNums", &NumLockView::ansNums_)
      .Field("_Stars", &NumLockView::stars_)
      .State("m_TrueAnsID", &NumLockView::m_TrueAnsID)
      .State("m_Decided", &NumLockView::m_Decided)
      .State("m_Round", &NumLockView::m_Round)
      .State("m_Answers", [](const NumLockView& v) { return std::vector<int32_t>(v.m_Answers.begin(), v.m_Answers.end()); });
  r.Register<Home>("Home")
      .Field("_LockSprite", &Home::lockSprite_)
      .Field("_UnlockSprite", &Home::unlockSprite_)
      .Field("_NextLevel", &Home::nextLevel_)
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
