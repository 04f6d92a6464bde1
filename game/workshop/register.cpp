/*
 * Hands the engine's single registry to the registering function of each workshop component in
 * turn; DragObject goes before Wheel, which names it as its base type.
 */
#include "game/workshop/register.h"

#include "engine/core/registry.h"
#include "game/workshop/car_model.h"
#include "game/workshop/decorate.h"
#include "game/workshop/drag_object.h"
#include "game/workshop/drag_range_object.h"
#include "game/workshop/ms_builder.h"
#include "game/workshop/paster.h"
#include "game/workshop/wheel.h"

namespace game {

void RegisterWorkshopComponents() {
  auto& r = engine::Registry::Instance();
  RegisterDragObject(r);
  RegisterDragRangeObject(r);
  RegisterWheel(r);
  RegisterPaster(r);
  RegisterDecorate(r);
  RegisterCarModel(r);
  RegisterMS_Builder(r);
}

}  // namespace game
