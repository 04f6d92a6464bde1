/*
 * Gathers the register functions of the menu components into one call, all made on the one
 * registry instance. A new component of this folder needs its header included here and its
 * register function called below; without that call, this function does not make its type known to
 * the registry.
 */
#include "game/menus/register.h"

#include "engine/core/registry.h"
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

void RegisterMenusComponents() {
  auto& r = engine::Registry::Instance();
  // The garage.
  RegisterGrid(r);
  RegisterGridDrag(r);
  RegisterPoints(r);
  RegisterFinishBadges(r);
  RegisterPhotoCar(r);
  RegisterMS_NewCar(r);
  // The scenes around it.
  RegisterSplashScreen(r);
  RegisterMS_Logo(r);
  // Title names MgrScene in its own registration, which is why that type has to be registered
  // earlier.
  RegisterTitle(r);
  RegisterBodyChoice(r);
  RegisterCarButton(r);
  RegisterAdventureChoice(r);
  RegisterExpButton(r);
  RegisterQuitApp(r);
  RegisterConfirmView(r);
  RegisterNumLockView(r);
  RegisterHome(r);
}

}  // namespace game
