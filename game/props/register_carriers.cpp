/*
 * Describes the props that carry, push or release the car to the component registry. Each chain
 * starts with a type name and adds, where the prop has them, its settable fields with their
 * ranges, the fields it needs, and the state to be read at run time. The tables and the SceneOf
 * template above supply what several of these chains have in common.
 */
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

// Each name is paired with the number of its enum value, so a boat whose m_State is 1 reads as
// Move. These tables must change together with the enums.
const std::vector<std::pair<std::string, int>> kBoatStates = {{"Wait", 0}, {"Move", 1}};
const std::vector<std::pair<std::string, int>> kBoatDriveStates = {{"Left", 0}, {"Right", 1}, {"Inertia", 2}};
const std::vector<std::pair<std::string, int>> kAccDirections = {{"Left", 0}, {"Right", 1}};
// Far beyond the longest adventure, short of where float steps grow coarse.
constexpr engine::FieldRange kWorldX{-100000, 100000};

// The scene controller a prop found on its first frame, dumped as its object.
template <typename T>
auto SceneOf() {
  // Hands back a reader instead of a value, so the controller is looked up when the state is read
  // and not at registration, when no prop has found it yet. Without a controller the result is an
  // empty reference.
  return [](const T& t) { return engine::WeakRef<engine::GameObject>(t.m_MgrScene ? t.m_MgrScene->gameObject() : nullptr); };
}

}  // namespace

void RegisterCarrierComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<Boat>("Boat")
      .Field("_Ignores", &Boat::ignores_)
      .Field("_ExitTri", &Boat::exitTri_)
      .Field("_Left", &Boat::left_)
      .Field("_Right", &Boat::right_)
      .Field("_MinX", &Boat::minX_, kWorldX)
      .Field("_MaxX", &Boat::maxX_, kWorldX)
      .Needs({"_ExitTri", "_Left", "_Right"})
      .State("m_MgrScene", SceneOf<Boat>())
      .State("m_CarRig", [](const Boat& b) {
        // The body is given as its game object, or as an empty reference while the boat has no car
        // body.
        return engine::WeakRef<engine::GameObject>(b.m_CarRig ? b.m_CarRig->gameObject() : nullptr);
      })
      .EnumState("m_State", &Boat::m_State, kBoatStates)
      .EnumState("m_DriveState", &Boat::m_DriveState, kBoatDriveStates)
      .Check(&Boat::CheckLandings);
  r.Register<RocketPickup>("RocketPickup")
      .Field("_Right", &RocketPickup::right_)
      .Field("_DoubleDir", &RocketPickup::doubleDir_)
      .Field("_Rate", &RocketPickup::rate_, {0, 3})
      .State("m_MgrScene", SceneOf<RocketPickup>());
  r.Register<Booster>("Booster")
      .Enum("_Direction", &Booster::direction_, kAccDirections)
      .Field("_Force", &Booster::force_, {0, 3})
      .Field("_PreAcc", &Booster::preAcc_)
      .State("m_MgrScene", SceneOf<Booster>());
  r.Register<MagnetTrack>("MagnetTrack")
      .Field("_ExitTri", &MagnetTrack::exitTri_)
      .Needs({"_ExitTri"})
      .State("m_MgrScene", SceneOf<MagnetTrack>());
  r.Register<MagnetTrackTwoExits>("MagnetTrackTwoExits")
      .Field("_ExitTri", &MagnetTrackTwoExits::exitTri_)
      .Field("_ExitTri2", &MagnetTrackTwoExits::exitTri2_)
      .Needs({"_ExitTri", "_ExitTri2"})
      .State("m_MgrScene", SceneOf<MagnetTrackTwoExits>());
  // In both pipe ends m_MgrScene is private, so SceneOf cannot read it and no state is listed for
  // them.
  r.Register<PipeEntrance>("PipeEntrance").Field("_Water", &PipeEntrance::water_).Needs({"_Water"});
  r.Register<PipeExit>("PipeExit").Field("_Water", &PipeExit::water_).Needs({"_Water"});
  r.Register<Balloon>("Balloon");
}

}  // namespace game
