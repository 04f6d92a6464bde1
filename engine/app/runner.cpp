/*
 * Runs the program from its command line to its exit code. RunGame parses the options, reads the
 * script, registers the component types, and then either validates the content or builds the
 * engine, loads the start scene and hands over to RunFrames. That loop asks the script before each
 * frame whether to go on, checks for a quit and the frame limit, and runs the frame with a fixed
 * step when headless or a measured one in a window. Exit codes are 2 for bad arguments, 1 for
 * failures found here and 0 for success, unless the game quits with its own code.
 */
#include "engine/app/runner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/app/engine_components.h"
#include "engine/app/frame_pacing.h"
#include "engine/app/script_parser.h"
#include "engine/app/script_runner.h"
#include "engine/app/validate_clips.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/content/validate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/folders.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// 1,048,576 bytes, the 1 MiB named in the error message; a script of exactly this size is still
// read.
constexpr size_t kMaxScriptBytes = 1 << 20;

bool ReadScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // On an error file_size returns the largest value of its type, so ec has to choose the message;
  // otherwise a missing file would be reported as too large.
  if (ec || size > kMaxScriptBytes) {
    error = ec ? "cannot read the script \"" + path + "\"" : "the script \"" + path + "\" is larger than 1 MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that has a size but cannot be opened. An empty file passes: the failure of
  // inserting nothing is marked on the output stream, not on this one, and the parser gets an
  // empty text.
  if (!in && !in.eof()) {
    error = "cannot read the script \"" + path + "\"";
    return false;
  }
  if (!ParseScript(text.str(), lines, error)) {
    error = path + " " + error;
    return false;
  }
  return true;
}

// The window of a window run, closed with it.
struct Window {
  SDL_Window* window = nullptr;
  ~Window() {
    if (window) SDL_DestroyWindow(window);
  }
};

bool OpenWindow(const Options& options, Window& out) {
  // Android's back key reaches the game's back-key watchers instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "toycar: no display to open a window on (%s); try --headless\n", SDL_GetError());
    return false;
  }
  // A phone's window fills the screen whatever is asked; asking for the full screen also
  // hides the system bars there.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Application::platform() != RuntimePlatform::Desktop) flags |= SDL_WINDOW_FULLSCREEN;
  // Stored in the caller's Window at once, so a failure further down still gets it destroyed.
  out.window = SDL_CreateWindow("Toy Car Studio", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!out.window) {
    std::fprintf(stderr, "toycar: the window could not be opened (%s)\n", SDL_GetError());
    return false;
  }
  PlatformSystem::Get().SetWindow(out.window);
  // The size asked for is in window units; on a high-density display a 1280x720 window may have
  // 2560x1440 pixels. Screen takes the pixels, replacing the size RunGame set from the options.
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(out.window, &w, &h);
  Screen::SetSize(w, h);
  if (!RenderSystem::Get().AttachWindow(out.window)) {
    std::fprintf(stderr, "toycar: nothing can draw in the window (%s)\n", SDL_GetError());
    return false;
  }
  return true;
}

// Each frame's main-thread time, one number of milliseconds a line, for looking for hitches.
struct FrameTimes {
  std::FILE* file = nullptr;
  ~FrameTimes() {
    if (file) std::fclose(file);
  }
  void Add(double seconds) {
    // Without --frame-times the file is null and this does nothing, so the loop can call it
    // unconditionally.
    if (file) std::fprintf(file, "%.3f\n", seconds * 1000.0);
  }
};

using SteadyClock = std::chrono::steady_clock;

// The frame loop of both runs: headless frames are 1/60 s as fast as the machine goes,
// or 1/N s paced to N a second with --fps N; window frames follow the clock at the
// target frame rate.
int RunFrames(Engine& engine, const Options& options, ScriptRunner* script, FrameTimes& times) {
  // Taken just before the loop, so the first window frame gets a step close to zero and not the
  // loading time.
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const SteadyClock::time_point firstFrame = SteadyClock::now();
  for (;;) {
    // Asked before the quit and frame-limit checks, so a script that ends here leaves through the
    // result check below the loop.
    if (script && !script->BeforeFrame(engine)) break;
    if (engine.quitRequested()) {
      // The game's own failure code goes ahead of the complaint about an unfinished script.
      if (engine.exitCode() != 0) return engine.exitCode();
      if (script && !script->finished()) {
        std::fprintf(stderr, "toycar: the game quit before the script ended (at its line %d)\n",
                     script->currentLine());
        return 1;
      }
      break;
    }
    // Checked before the frame runs: with --frames 3 the loop leaves once frameCount reads 3.
    if (options.frames >= 0 && engine.time.frameCount >= options.frames) {
      if (script && !script->finished()) {
        std::fprintf(stderr, "toycar: the script did not end within %lld frames\n",
                     static_cast<long long>(options.frames));
        return 1;
      }
      break;
    }
    if (options.headless) {
      const auto begun = SteadyClock::now();
      // The step is fixed, not measured, so game time does not depend on the machine's speed:
      // --fps 50 gives 0.02 s even when the frame took longer.
      engine.Frame(options.fps > 0 ? 1.0f / static_cast<float>(options.fps) : kHeadlessFrameSeconds);
      const auto ended = SteadyClock::now();
      times.Add(std::chrono::duration<double>(ended - begun).count());
      // Measured from the first frame, not from this one, so late wake-ups do not add up. At 50
      // fps, 47 ms after the start, the next tick is at 60 ms and the wait is 13 ms. The wait is
      // not part of the recorded time.
      if (options.fps > 0) std::this_thread::sleep_for(UntilNextTick(ended - firstFrame, options.fps));
      continue;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    // From the start of the last frame to the start of this one, so it includes the delay at the
    // end of the loop.
    engine.Frame(static_cast<float>((now - last) / frequency));
    last = now;
    times.Add((SDL_GetPerformanceCounter() - now) / frequency);
    int target = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    double spent = (SDL_GetPerformanceCounter() - now) / frequency;
    double budget = 1.0 / target;
    // The test also keeps a negative number out of the unsigned cast. The cast drops fractions: at
    // 60 fps with 5 ms spent, 11.67 ms becomes a delay of 11.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
  if (script && script->failed()) {
    std::fprintf(stderr, "toycar: %s\n", script->error().c_str());
    return 1;
  }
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
  std::vector<ScriptLine> scriptLines;
  // Read before the engine or a window exists, so a faulty script ends the run early.
  if (!options.script.empty() && !ReadScript(options.script, scriptLines, error)) {
    std::fprintf(stderr, "toycar: %s\n", error.c_str());
    return 1;
  }
  if (options.seed) Random::Seed(*options.seed);
  // Filled in here once; validation, the resource root and the messages below rely on it being
  // set.
  if (options.contentDir.empty()) options.contentDir = Folders::ShippedContent();
  Application::SetLanguageOverride(options.language);
  Application::SetOffline(options.offline);
  Screen::SetSize(options.width, options.height);
  // Engine types go in before the game's, and both before content is validated or a scene is
  // loaded.
  RegisterEngineComponents();
  if (setup.registerComponents) setup.registerComponents();
  Content::RegisterTemplateKind();

  if (options.validate) {
    Engine engine;  // layers and registered types behave as in a run
    auto errors = Content::Validate(options.contentDir);
    // ValidateClipSprites is given no folder, so the resource root has to be set before it.
    Resources::SetRoot(options.contentDir);
    ValidateClipSprites(errors);
    if (setup.checkContent) setup.checkContent(options.contentDir, errors);
    Resources::Reset();
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
    if (!errors.empty()) {
      std::fprintf(stderr, "toycar: %zu content fault(s) in %s\n", errors.size(), options.contentDir.c_str());
      return 1;
    }
    std::printf("toycar: content in %s is sound\n", options.contentDir.c_str());
    return 0;
  }

  // Declared outside the engine's block, so the file is closed on every return from here on.
  FrameTimes frameTimes;
  if (!options.frameTimesFile.empty()) {
    frameTimes.file = std::fopen(options.frameTimesFile.c_str(), "w");
    if (!frameTimes.file) {
      std::fprintf(stderr, "toycar: cannot write the frame times to \"%s\"\n", options.frameTimesFile.c_str());
      return 1;
    }
  }

  int code = 0;
  {
    // Locals are destroyed in reverse order: the engine first, then the window its renderer draws
    // in, then the script. Keep the declarations in this order.
    std::unique_ptr<ScriptRunner> script;
    if (!options.script.empty()) script = std::make_unique<ScriptRunner>(std::move(scriptLines), options.script);
    Window window;
    Engine engine;
    engine.headless = options.headless;
    Resources::SetRoot(options.contentDir);
    // Input first: every later hook of the frame sees this frame's touches.
    PlatformSystem::Get();
    InputSystem::Get();
    // Touches reach the collider under them in every scene, also one without widgets.
    UISystem::Get();
    RenderSystem& render = RenderSystem::Get();
    render.drawEveryFrame = options.drawEveryFrame;
    if (options.uncoveredColor) {
      uint32_t rgb = *options.uncoveredColor;
      // The shift binds tighter than the mask: 0xFF8000 gives red 255, green 128 and blue 0,
      // stored as 1, about 0.502 and 0, with alpha 1.
      render.uncoveredColor = Color{(rgb >> 16 & 0xFF) / 255.0f, (rgb >> 8 & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
    }
    SceneManager& scenes = SceneManager::Get();
    if (!options.headless && !OpenWindow(options, window)) return 1;
    // Runs after the window is open and before the first scene loads, so what the game sets up
    // here is in place for that scene.
    if (setup.engineCreated) setup.engineCreated(engine, options);
    std::string start = options.scene.empty() ? setup.startScene : options.scene;
    // Checked separately so that a mistyped --scene gets a message naming the content folder.
    if (!scenes.SceneExists(start)) {
      std::fprintf(stderr, "toycar: no scene \"%s\" in %s\n", start.c_str(), options.contentDir.c_str());
      return 1;
    }
    if (!scenes.LoadSceneNow(start)) return 1;
    code = RunFrames(engine, options, script.get(), frameTimes);
    // Sent while the engine and its scenes still exist, also when the loop returned a failure
    // code.
    engine.NotifyQuit();
  }
  // Comes after the block, when the engine has already been destroyed.
  Resources::Reset();
  // SDL_Quit is left to process exit: it unloads the GL driver, whose own allocations
  // then read as leaks to the sanitizers of the checked build.
  return code;
}

}  // namespace engine
