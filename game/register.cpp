#include "game/register.h"

#include "engine/app/engine_components.h"
#include "game/core/app.h"
#include "game/paint/register.h"

namespace game {

void RegisterComponents() {
  // Engine types first: game types name them as their bases.
  engine::RegisterEngineComponents();
  RegisterCoreComponents();
  RegisterPaintComponents();
}

}  // namespace game
