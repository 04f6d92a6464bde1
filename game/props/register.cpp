/*
 * Enters the level props in the component registry through one register function for each type.
 * RegisterPropsComponents fetches the shared registry and hands it to them in turn; the names,
 * fields and readable state of a prop are given in its own function, not here.
 */
#include "game/props/register.h"

#include "engine/core/registry.h"
#include "game/props/balloon.h"
#include "game/props/boat.h"
#include "game/props/booster.h"
#include "game/props/box.h"
#include "game/props/bubble.h"
#include "game/props/canal_lock.h"
#include "game/props/coin.h"
#include "game/props/curtain.h"
#include "game/props/dandelion.h"
#include "game/props/double_door.h"
#include "game/props/drifting_cloud.h"
#include "game/props/firework.h"
#include "game/props/fish.h"
#include "game/props/floating_object.h"
#include "game/props/lift.h"
#include "game/props/loop_road.h"
#include "game/props/magnet_track.h"
#include "game/props/mushroom.h"
#include "game/props/pipe_ends.h"
#include "game/props/rocket_pickup.h"
#include "game/props/seesaw.h"
#include "game/props/springboard.h"
#include "game/props/tap_answer.h"
#include "game/props/tether.h"
#include "game/props/tipping_plank.h"
#include "game/props/updraft.h"
#include "game/props/water.h"
#include "game/props/water_detector.h"
#include "game/props/windmill.h"

namespace game {

// A new prop needs its header among the includes and its call in the group it fits. The calls pass
// nothing to each other; what they share is the registry they fill.
void RegisterPropsComponents() {
  // Must stay a reference, so that the calls fill the shared registry and not a local copy.
  auto& r = engine::Registry::Instance();
  // Water and what floats in it.
  RegisterWater(r);
  RegisterFloatingObject(r);
  RegisterWaterDetector(r);
  // Boats, rockets, boosters, magnets, pipes, balloons.
  RegisterBoat(r);
  RegisterRocketPickup(r);
  RegisterBooster(r);
  RegisterMagnetTrack(r);
  RegisterMagnetTrackTwoExits(r);
  RegisterPipeEntrance(r);
  RegisterPipeExit(r);
  RegisterBalloon(r);
  // Lifts, planks, springboards, locks, doors, loops.
  RegisterLift(r);
  RegisterTippingPlank(r);
  RegisterSpringboard(r);
  RegisterSeesaw(r);
  RegisterCanalLock(r);
  RegisterDoubleDoor(r);
  RegisterLoopRoad(r);
  // Scenery that answers the car.
  RegisterMushroom(r);
  RegisterDandelion(r);
  RegisterBubble(r);
  RegisterCoin(r);
  RegisterBox(r);
  RegisterFirework(r);
  RegisterWindmill(r);
  RegisterUpdraft(r);
  RegisterCurtain(r);
  RegisterFish(r);
  RegisterChildFish(r);
  RegisterDriftingCloud(r);
  RegisterTapAnswer(r);
  RegisterTether(r);
  // Follows Tether, which register_scenery.cpp names as the second type when it enters BallTether.
  RegisterBallTether(r);
}

}  // namespace game
