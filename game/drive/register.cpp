/*
 * Passes the shared registry to the register function of each driving component, which adds its
 * own names and fields. A new driving component has to be called here too, or the registry won't
 * know it.
 */
#include "game/drive/register.h"

#include "engine/core/registry.h"
#include "game/drive/camera_follow.h"
#include "game/drive/car.h"
#include "game/drive/car_safety_net.h"
#include "game/drive/coin_jar.h"
#include "game/drive/finish_line.h"
#include "game/drive/fire.h"
#include "game/drive/kit_piece.h"
#include "game/drive/ms_exp.h"
#include "game/drive/smoke.h"

namespace game {

void RegisterDriveComponents() {
  auto& r = engine::Registry::Instance();
  RegisterCar(r);
  RegisterCarSafetyNet(r);
  RegisterCoinJar(r);
  RegisterMS_Exp(r);
  RegisterCameraFollow(r);
  RegisterFinishLine(r);
  RegisterSmoke(r);
  RegisterFire(r);
  RegisterKitPiece(r);
}

}  // namespace game
