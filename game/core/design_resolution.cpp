/*
 * Gives the game a fixed 1920 x 886 picture as soon as the component awakes.
 */
#include "game/core/design_resolution.h"

#include <SDL.h>

#include "engine/core/registry.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/screen.h"

namespace game {

void ShowResolution::Awake() {
  constexpr int kWidth = 1920, kHeight = 886;
  if (SDL_Window* window = engine::PlatformSystem::Get().window()) {
    // Full screen is left first, because SDL keeps a full-screen window at the display mode's
    // size.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, kWidth, kHeight);
  } else {
    engine::Screen::SetSize(kWidth, kHeight);
  }
}

void RegisterShowResolution(engine::Registry& r) {
  r.Register<ShowResolution>("ShowResolution");
}

}  // namespace game
