#include "game/register.h"

#include "engine/anim/register.h"
#include "engine/audio/register.h"
#include "engine/physics/register.h"
#include "game/core/app.h"

namespace game {

void RegisterComponents() {
  // Engine types first: game types name them as their bases.
  engine::RegisterPhysicsComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimComponents();
  RegisterCoreComponents();
}

}  // namespace game
