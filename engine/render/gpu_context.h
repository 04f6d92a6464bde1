// The SDL renderer that GPU copies of textures belong to. Textures hold it shared;
// when the renderer goes away (it frees its textures itself) `renderer` turns null.
#pragma once

#include <SDL.h>

namespace engine {

struct GpuContext {
  SDL_Renderer* renderer = nullptr;
};

}  // namespace engine
