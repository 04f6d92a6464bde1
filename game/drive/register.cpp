#include "game/drive/register.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/drive/camera_follow.h"
#include "game/drive/car.h"
#include "game/drive/car_safety_net.h"
#include "game/drive/coin_jar.h"
#include "game/drive/finish_line.h"
#include "game/drive/fire.h"
#include "game/drive/ms_exp.h"
#include "game/drive/smoke.h"

namespace game {

namespace {

const std::vector<std::pair<std::string, int>> kControlStates = {
    {"PlayerControl", 0}, {"SystemControl", 1}, {"LostControl", 2}};
const std::vector<std::pair<std::string, int>> kDriveModes = {{"Default", 0}, {"Agravic", 1}};
const std::vector<std::pair<std::string, int>> kDriveStates = {{"Forward", 0}, {"Back", 1},    {"Brake", 2},
                                                               {"Jump", 3},    {"Inertia", 4}, {"Arrived", 5},
                                                               {"PreArrived", 6}};

void RegisterCar() {
  using C = Car;
  engine::Registry::Instance()
      .Register<C>("Car")
      .Field("_WheelPrefabs", &C::wheelPrefabs_)
      .Field("_TopLightPrefabs", &C::topLightPrefabs_)
      .Field("_RocketPrefabs", &C::rocketPrefabs_)
      .Field("_SmokePrefabs", &C::smokePrefabs_)
      .Field("_PropPrefabs", &C::propPrefabs_)
      .Field("_DinoPrefab", &C::dinoPrefab_)
      .Field("_TerrainDetection", &C::terrainDetection_)
      .Field("_LeftWheel", &C::leftWheel_)
      .Field("_RightWheel", &C::rightWheel_)
      .Field("_LeftWheelJoint", &C::leftWheelJoint_)
      .Field("_RightWheelJoint", &C::rightWheelJoint_)
      .Field("_LeftWheelSpring", &C::leftWheelSpring_)
      .Field("_RightWheelSpring", &C::rightWheelSpring_)
      .Field("_TopLight", &C::topLight_)
      .Field("_TopLightPos", &C::topLightPos_)
      .Field("_GCenter", &C::gCenter_)
      .Field("_Body", &C::body_)
      .Field("_BodyCollider", &C::bodyCollider_)
      .Field("_Rocker", &C::rocker_)
      .Field("_HuoYan", &C::flame_)
      .State("m_Wheels", [](const C& c) {
        return std::vector<engine::WeakRef<engine::GameObject>>{
            c.m_Wheels[0] ? c.m_Wheels[0]->gameObject() : nullptr, c.m_Wheels[1] ? c.m_Wheels[1]->gameObject() : nullptr};
      })
      .State("m_TouchCollider", &C::m_TouchCollider)
      .State("m_AgravicForce", &C::m_AgravicForce)
      .State("m_AgravicDirection", &C::m_AgravicDirection)
      .State("m_DinoPos", &C::m_DinoPos)
      .State("m_StopTime", &C::m_StopTime)
      .State("m_ForwardSpeed", &C::m_ForwardSpeed)
      .State("m_BackSpeed", &C::m_BackSpeed)
      .State("m_CurrentSpeed", &C::m_CurrentSpeed)
      .EnumState("m_ControlState", &C::m_ControlState, kControlStates)
      .EnumState("m_DriveMode", &C::m_DriveMode, kDriveModes)
      .EnumState("m_DriveState", &C::m_DriveState, kDriveStates)
      .State("m_SurpriseTime", &C::m_SurpriseTime)
      .State("m_HappyTime", &C::m_HappyTime)
      .State("m_HuoJian", [](const C& c) { return static_cast<bool>(c.flameRun_); })
      .State("TerrainDetectionTime", &C::TerrainDetectionTime)
      .State("m_SceneryFinger", &C::m_SceneryFinger);
}

}  // namespace

void RegisterDriveComponents() {
  auto& r = engine::Registry::Instance();
  RegisterCar();
  using N = CarSafetyNet;
  r.Register<N>("CarSafetyNet")
      .State("m_HasBounds", &N::m_HasBounds)
      .State("m_BoundsMin", &N::m_BoundsMin)
      .State("m_BoundsMax", &N::m_BoundsMax)
      .State("m_StillTime", &N::m_StillTime)
      .State("m_Stands", [](const N& n) { return static_cast<int>(n.m_Stands.size()); })
      .State("m_PutBacks", &N::m_PutBacks);
  r.Register<CoinJar>("CoinJar")
      .Field("_Fill", &CoinJar::fill_)
      .Field("_Mouth", &CoinJar::mouth_)
      .Field("_FlyingCoin", &CoinJar::flyingCoin_)
      .Field("_FillHeight", &CoinJar::fillHeight_)
      .State("m_Eaten", &CoinJar::m_Eaten)
      .State("m_Total", &CoinJar::m_Total)
      .State("m_Flying", &CoinJar::m_Flying)
      .State("m_Landed", &CoinJar::m_Landed)
      .State("m_Level", &CoinJar::m_Level);
  r.Register<MS_Exp, MgrScene>("MS_Exp")
      .Field("_CarPrefabs", &MS_Exp::carPrefabs_)
      .Field("_CarPos", &MS_Exp::carPos_)
      .Field("_CoinJar", &MS_Exp::coinJar_)
      .State("m_Coins", &MS_Exp::m_Coins)
      .State("m_CoinsEaten", &MS_Exp::m_CoinsEaten)
      .State("m_Finished", &MS_Exp::m_Finished)
      .State("_Car", [](const MS_Exp& e) { return engine::WeakRef<engine::GameObject>(e.car_ ? e.car_->gameObject() : nullptr); })
      .State("m_BGAudio", [](const MS_Exp& e) { return static_cast<bool>(e.m_BGAudio); });
  r.Register<CameraFollow>("CameraFollow")
      .Field("_DefaultResolution", &CameraFollow::defaultResolution_)
      .Field("_XSmooth", &CameraFollow::xSmooth_)
      .Field("_YSmooth", &CameraFollow::ySmooth_)
      .Field("_MaxXAndY", &CameraFollow::maxXAndY_)
      .Field("_MinXAndY", &CameraFollow::minXAndY_)
      .Field("_Target", &CameraFollow::target_)
      .Field("_XOffset", &CameraFollow::xOffset_)
      .Field("_YOffset", &CameraFollow::yOffset_)
      .State("m_Limit", &CameraFollow::m_Limit);
  r.Register<FinishLine>("Destnation").Field("_PreEndTri", &FinishLine::preEndTri_);
  r.Register<Smoke>("Smoke");
  r.Register<Fire>("Fire").State("m_Car", [](const Fire& f) {
    return engine::WeakRef<engine::GameObject>(f.m_Car ? f.m_Car->gameObject() : nullptr);
  });
}

}  // namespace game
