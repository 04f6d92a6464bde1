// Keeps the screen size in step with the window the game draws in.
#pragma once

#include <SDL.h>

#include "engine/core/engine.h"

namespace engine {

class PlatformSystem final : public Subsystem {
 public:
  // The current engine's, added on first use.
  static PlatformSystem& Get();

  // The window of a window run; none for headless runs, whose size stays as set.
  void SetWindow(SDL_Window* window) { m_window = window; }
  SDL_Window* window() const { return m_window; }

  void BeginFrame() override;

 private:
  SDL_Window* m_window = nullptr;
};

}  // namespace engine
