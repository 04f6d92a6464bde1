// The floor under our drawing: the same 500 blended 96-px sprites drawn straight through
// SDL's renderer, one copy call each, and read back with SDL's own read, no engine at all.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_SdlAlone500SpritesReadBack(benchmark::State& state) {
  // SDL chooses its video driver during the init below, so the hint has to come first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("raw", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  // If no driver has the wanted name, -1 stays and SDL takes the first one that supports the
  // flags; the label at the end names the driver really used.
  int index = -1;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    const char* wanted = state.range(1) ? "opengl" : "opengles2";
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, wanted) == 0) index = i;
  }
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1280, 720);
  SDL_Texture* sprite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 96, 96);
  // On a little-endian machine the bytes lie as 255, 128, 64, 160 in RGBA32 order; the alpha of
  // 160 makes each copy a real blend.
  std::vector<uint32_t> texels(96 * 96, 0xA04080FFu);
  SDL_UpdateTexture(sprite, nullptr, texels.data(), 96 * 4);
  SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sprite, SDL_ScaleModeNearest);
  std::vector<uint8_t> frame(1280 * 720 * 4);
  const bool rotated = state.range(0) != 0;
  for (auto _ : state) {
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 500; ++i) {
      // Subtracting 48, half the sprite, turns a centre into the top-left corner: sprite 1 is
      // centred at (420, 580), so its corner is (372, 532).
      const SDL_FRect r{(i * 37 % 118) * 10.0f - 48 + 50, (i * 53 % 62) * 10.0f - 48 + 50, 96, 96};
      SDL_RenderCopyExF(renderer, sprite, nullptr, &r, rotated ? i * 7.0 : 0.0, nullptr, SDL_FLIP_NONE);
    }
    // SDL queues its copies; the read flushes them and waits for the pixels, so the drawing itself
    // falls within the timed iteration.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.data(), 1280 * 4);
    benchmark::DoNotOptimize(frame.data());
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  state.SetLabel(std::string(info.name) + (rotated ? ", rotated" : ""));
  // This also frees both textures, which belong to the renderer, and must come before the window
  // goes.
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
// {rotated, desktop GL}
BENCHMARK(BM_SdlAlone500SpritesReadBack)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace
