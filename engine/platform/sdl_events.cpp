/*
 * One function-local static event, built on the first call, serves all callers.
 */
#include "engine/platform/sdl_events.h"

namespace engine {

Event<const SDL_Event&>& SdlEventObservers() {
  static Event<const SDL_Event&> observers;
  return observers;
}

}  // namespace engine
