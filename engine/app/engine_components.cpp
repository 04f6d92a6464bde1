#include "engine/app/engine_components.h"

#include "engine/anim/register.h"
#include "engine/audio/register.h"
#include "engine/gesture/register.h"
#include "engine/particles/register.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/ui/demo/register.h"
#include "engine/ui/register.h"

namespace engine {

void RegisterEngineComponents() {
  // Base types before the types built on them: renderers before particles and widgets.
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterAudioComponents();
  RegisterAnimComponents();
  RegisterParticleComponents();
  RegisterGestureComponents();
  RegisterUIComponents();
  RegisterUIDemoComponents();
}

}  // namespace engine
