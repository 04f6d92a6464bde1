#include "game/register.h"

#include "engine/anim/register.h"
#include "engine/audio/register.h"
#include "engine/gesture/register.h"
#include "engine/particles/register.h"
#include "engine/physics/register.h"
#include "engine/ui/demo/register.h"
#include "engine/ui/register.h"
#include "game/core/app.h"

namespace game {

void RegisterComponents() {
  // Engine types first: game types name them as their bases.
  engine::RegisterPhysicsComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimComponents();
  engine::RegisterParticleComponents();
  engine::RegisterGestureComponents();
  engine::RegisterUIComponents();
  engine::RegisterUIDemoComponents();  // the demo scene's buttons
  RegisterCoreComponents();
}

}  // namespace game
