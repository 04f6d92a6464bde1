#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "game/drive/ms_exp.h"
#include "game/props/balloon.h"
#include "game/props/boat.h"
#include "game/props/booster.h"
#include "game/props/magnet_track.h"
#include "game/props/pipe_ends.h"
#include "game/props/water.h"
#include "game/props/register.h"
#include "game/props/rocket_pickup.h"

namespace game {

namespace {

const std::vector<std::pair<std::string, int>> kBoatStates = {{"Wait", 0}, {"Move", 1}};
const std::vector<std::pair<std::string, int>> kBoatDriveStates = {{"Left", 0}, {"Right", 1}, {"Inertia", 2}};
const std::vector<std::pair<std::string, int>> kAccDirections = {{"Left", 0}, {"Right", 1}};
// Far beyond the longest adventure, short of where float steps grow coarse.
constexpr engine::FieldRange kWorldX{-100000, 100000};

// The scene controller a prop found on its first frame, dumped as its object.
template <typename T>
auto SceneOf() {
  return [](const T& t) { return engine::WeakRef<engine::GameObject>(t.m_MgrScene ? t.m_MgrScene->gameObject() : nullptr); };
}

}  // namespace

void RegisterCarrierComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<Boat>("Boat")
      .Field("_Ignores", &Boat::_Ignores)
      .Field("_ExitTri", &Boat::_ExitTri)
      .Field("_Left", &Boat::_Left)
      .Field("_Right", &Boat::_Right)
      .Field("_MinX", &Boat::_MinX, kWorldX)
      .Field("_MaxX", &Boat::_MaxX, kWorldX)
      .Needs({"_ExitTri", "_Left", "_Right"})
      .State("m_MgrScene", SceneOf<Boat>())
      .State("m_CarRig", [](const Boat& b) {
        return engine::WeakRef<engine::GameObject>(b.m_CarRig ? b.m_CarRig->gameObject() : nullptr);
      })
      .EnumState("m_State", &Boat::m_State, kBoatStates)
      .EnumState("m_DriveState", &Boat::m_DriveState, kBoatDriveStates)
      .Check(&Boat::CheckLandings);
  r.Register<RocketPickup>("RocketPickup")
      .Field("_Right", &RocketPickup::_Right)
      .Field("_DoubleDir", &RocketPickup::_DoubleDir)
      .Field("_Rate", &RocketPickup::_Rate, {0, 3})
      .State("m_MgrScene", SceneOf<RocketPickup>());
  r.Register<Booster>("Booster")
      .Enum("_Direction", &Booster::_Direction, kAccDirections)
      .Field("_Force", &Booster::_Force, {0, 3})
      .Field("_PreAcc", &Booster::_PreAcc)
      .State("m_MgrScene", SceneOf<Booster>());
  r.Register<MagnetTrack>("MagnetTrack")
      .Field("_ExitTri", &MagnetTrack::_ExitTri)
      .Needs({"_ExitTri"})
      .State("m_MgrScene", SceneOf<MagnetTrack>());
  r.Register<MagnetTrackTwoExits>("MagnetTrackTwoExits")
      .Field("_ExitTri", &MagnetTrackTwoExits::_ExitTri)
      .Field("_ExitTri2", &MagnetTrackTwoExits::_ExitTri2)
      .Needs({"_ExitTri", "_ExitTri2"})
      .State("m_MgrScene", SceneOf<MagnetTrackTwoExits>());
  r.Register<PipeEntrance>("PipeEntrance").Field("_Water", &PipeEntrance::_Water).Needs({"_Water"});
  r.Register<PipeExit>("PipeExit").Field("_Water", &PipeExit::_Water).Needs({"_Water"});
  r.Register<Balloon>("Balloon");
}

}  // namespace game
