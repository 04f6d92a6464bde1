/*
 * Fills the component registry by calling the engine's registration and then that of each game
 * area; a new area needs both its include and its call here.
 */
#include "game/register.h"

#include "engine/app/engine_components.h"
#include "game/app.h"
#include "game/core/core_register.h"
#include "game/drive/register.h"
#include "game/grownups/register.h"
#include "game/menus/register.h"
#include "game/paint/register.h"
#include "game/promo/register.h"
#include "game/records/mgr_data.h"
#include "game/props/register.h"
#include "game/roads/register.h"
#include "game/workshop/register.h"

namespace game {

void RegisterComponents() {
  // Engine types first: game types name them as their bases.
  engine::RegisterEngineComponents();
  RegisterCoreComponents();
  RegisterRecordsComponents();
  RegisterAppComponents();
  RegisterWorkshopComponents();
  RegisterPaintComponents();
  RegisterDriveComponents();
  RegisterPropsComponents();
  RegisterMenusComponents();
  RegisterPromoComponents();
  RegisterGrownUpsComponents();
  // One call for five components: the area's own function passes the registry on to each of them.
  RegisterRoadsComponents();
}

}  // namespace game
