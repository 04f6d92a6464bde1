// Every SDL event the input pump takes from the queue, for modules that read them
// too (the on-screen console's immediate-mode UI).
#pragma once

#include <SDL.h>

#include "engine/core/event.h"

namespace engine {

Event<const SDL_Event&>& SdlEventObservers();

}  // namespace engine
