#include "engine/app/runner.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/content/validate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {

namespace {

std::string DefaultContentDir() {
  std::string dir = "content";
  if (char* base = SDL_GetBasePath()) {
    dir = std::string(base) + "content";
    SDL_free(base);
  }
  return dir;
}

bool ShouldStop(const Engine& engine, const Options& options) {
  return engine.quitRequested() || (options.frames >= 0 && engine.time.frameCount >= options.frames);
}

void RunHeadless(Engine& engine, const Options& options) {
  while (!ShouldStop(engine, options)) engine.Frame(kHeadlessFrameSeconds);
}

int RunWindow(Engine& engine, const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "toycar: no display to open a window on (%s); try --headless\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Toy Car Studio", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "toycar: the window could not be opened (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!ShouldStop(engine, options)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: engine.RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: engine.SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: engine.SetPaused(false); break;
        default: break;
      }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float seconds = static_cast<float>((now - last) / frequency);
    last = now;
    engine.Frame(seconds);
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 0xBF, 0xE6, 0xF7, 0xFF);  // a pale sky until the scene draws
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    int target = engine.time.targetFrameRate > 0 ? engine.time.targetFrameRate : 60;
    double spent = (SDL_GetPerformanceCounter() - now) / frequency;
    double budget = 1.0 / target;
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return 0;
}

}  // namespace

int RunGame(int argc, char** argv, const GameSetup& setup) {
  Options options;
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!ParseOptions(args, options, error)) {
    std::fprintf(stderr, "toycar: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!options.script.empty()) {
    std::fprintf(stderr, "toycar: --script is not available in this build yet\n");
    return 2;
  }
  if (options.seed) Random::Seed(*options.seed);
  if (options.contentDir.empty()) options.contentDir = DefaultContentDir();
  if (setup.registerComponents) setup.registerComponents();
  Content::RegisterTemplateKind();

  if (options.validate) {
    Engine engine;  // layers and registered types behave as in a run
    auto errors = Content::Validate(options.contentDir);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
    if (!errors.empty()) {
      std::fprintf(stderr, "toycar: %zu content fault(s) in %s\n", errors.size(), options.contentDir.c_str());
      return 1;
    }
    std::printf("toycar: content in %s is sound\n", options.contentDir.c_str());
    return 0;
  }

  int code = 0;
  {
    Engine engine;
    engine.headless = options.headless;
    Resources::SetRoot(options.contentDir);
    SceneManager& scenes = SceneManager::Get();
    if (setup.engineCreated) setup.engineCreated(engine, options);
    std::string start = options.scene.empty() ? setup.startScene : options.scene;
    if (!scenes.SceneExists(start)) {
      std::fprintf(stderr, "toycar: no scene \"%s\" in %s\n", start.c_str(), options.contentDir.c_str());
      return 1;
    }
    if (!scenes.LoadSceneNow(start)) return 1;
    if (options.headless)
      RunHeadless(engine, options);
    else
      code = RunWindow(engine, options);
    engine.NotifyQuit();
  }
  Resources::Reset();
  SDL_Quit();
  return code;
}

}  // namespace engine
