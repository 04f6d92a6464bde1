// Drawn frames of the game's own scenes at 1280x720, each waited for until the driver has
// finished it, as a shown frame must be (this machine has no GPU: Mesa's software
// rasteriser draws them, so the figures are mostly the rasteriser's).
//
// BM_TitleFrameDrawn/V     the title scene, with no fader (0) or with the white veil faded
//                          in to clear (1), which must cost nothing: "frames_per_s"
// BM_DrawnFramesMemory     10,000 drawn frames of the first adventure with the car driving:
//                          resident memory after 1,000 frames and after 10,000 (goal: flat)
// BM_SceneMemoryDrawn/N    one scene drawn for two seconds, with 27 painted cars in the
//                          garage: the process's resident memory then (after handing freed
//                          memory back), so also what earlier scenes left behind
// BM_DrawnLoopMemory       title -> garage -> workshop -> harbour -> garage through the level
//                          loader, each drawn for three seconds after it arrived, twice over:
//                          the most resident memory seen (goal: 200 MB, what a low-end
//                          children's tablet can give the game)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include <SDL.h>
#include <malloc.h>  // malloc_trim: these benchmarks run on the Linux desktop build
#include <unistd.h>

#include "bench/common/game_start.h"
#include "bench/common/painted_cars.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "game/core/fade_scene.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "game/core/services.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/records/mgr_data.h"
#include "game/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Resident memory in MB, from /proc (the benchmarks run on the Linux desktop build).
double ResidentMB() {
  double mb = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    long pages = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
      mb = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::fclose(f);
  }
  return mb;
}

// A frame counts once the driver has drawn it: what SDL still holds is sent, then waited
// for. The engine does so for every headless drawn frame itself; the benchmark does it
// again, so that it measures the same on a tree whose engine did not.
void FinishDrawing() {
  using GlFinish = void (*)();
  static GlFinish finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr) SDL_RenderFlush(renderer);
  if (finish && SDL_GL_GetCurrentContext()) finish();
}

void Frame(engine::Engine& engine) {
  engine.Frame(kFrame);
  FinishDrawing();
}

std::unique_ptr<engine::Engine> StartIn(const char* scene) {
  auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR);
  engine::SceneManager::Get().LoadSceneNow(scene);
  engine::RenderSystem::Get().drawEveryFrame = true;
  return engine;
}

void BM_TitleFrameDrawn(benchmark::State& state) {
  auto engine = StartIn("title");
  if (state.range(0)) game::FadeScene::FadeIn();  // clear after 20 frames, and still drawing
  for (int i = 0; i < 240; ++i) Frame(*engine);  // the title's entrance has ended
  for (auto _ : state) Frame(*engine);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = engine::RenderSystem::Get().trianglesLastFrame();
  state.SetLabel(std::string(state.range(0) ? "clear veil (goal: costs nothing), " : "no veil, ") +
                 engine::RenderSystem::Get().rendererName());
  engine.reset();
  engine::Resources::Reset();
}
BENCHMARK(BM_TitleFrameDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawnFramesMemory(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = StartIn("exp1");
    auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
    if (!exp || !exp->car_) {
      state.SkipWithError("the adventure has no car");
      return;
    }
    // No finish: the car drives, and goes back to the start near the end of the road.
    bench::RemoveFinishes(*engine);
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {1250, 360});
    game::Car* car = exp->car_.Get();
    double at1000 = 0;
    for (int frame = 1; frame <= 10000; ++frame) {
      Frame(*engine);
      if (car->transform().position().x > 170) car->ResetPos();
      if (frame == 1000) at1000 = ResidentMB();
    }
    const double at10000 = ResidentMB();
    state.counters["resident_MB_at_1000"] = at1000;
    state.counters["resident_MB_at_10000"] = at10000;
    state.counters["growth_MB"] = at10000 - at1000;
    state.SetLabel("goal: growth_MB about 0, exp1 drawn 1280x720 " + engine::RenderSystem::Get().rendererName());
    engine.reset();
    engine::Resources::Reset();
  }
}
BENCHMARK(BM_DrawnFramesMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The game's scenes with a full garage, each from a fresh engine.
const char* const kDrawnScenes[] = {"title", "newcar", "selectcar", "builder", "selectexp", "exp1", "exp2", "exp3"};

std::unique_ptr<engine::Engine> StartWithCars(const char* scene) {
  bench::SavePaintedCars(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR, 27);
  auto engine = std::make_unique<engine::Engine>();
  engine->headless = true;
  engine::Resources::SetRoot(TOYCAR_CONTENT_DIR);
  game::SetDataDirectory(TOYCAR_BENCH_DATA_DIR);
  game::Mgr::Data()->car_ = std::make_shared<game::CarData>(0);
  engine::SceneManager::Get().LoadSceneNow(scene);
  engine::RenderSystem::Get().drawEveryFrame = true;
  return engine;
}

void BM_SceneMemoryDrawn(benchmark::State& state) {
  const char* scene = kDrawnScenes[state.range(0)];
  for (auto _ : state) {
    auto engine = StartWithCars(scene);
    for (int i = 0; i < 120; ++i) Frame(*engine);
    malloc_trim(0);
    state.counters["resident_MB"] = ResidentMB();
    engine.reset();
    engine::Resources::Reset();
  }
  state.SetLabel(std::string(scene) + " drawn 1280x720, 27 cars in the garage");
}
BENCHMARK(BM_SceneMemoryDrawn)->DenseRange(0, static_cast<int>(std::size(kDrawnScenes)) - 1)->Iterations(1)
    ->Unit(benchmark::kSecond)->UseRealTime();

void BM_DrawnLoopMemory(benchmark::State& state) {
  // Through the level loader, as the game changes scenes: it cleans up what a scene leaves.
  const char* const loop[] = {"title", "newcar", "builder", "exp2", "newcar"};
  for (auto _ : state) {
    auto engine = StartWithCars("logo");
    game::MgrLevel* level = game::Mgr::Level();
    double most = 0;
    int frames = 0;
    auto frame = [&] {
      Frame(*engine);
      if (++frames % 30 == 0) most = std::max(most, ResidentMB());
    };
    for (int round = 0; round < 2; ++round)
      for (const char* scene : loop) {
        for (int i = 0; i < 600 && level->m_Loading; ++i) frame();
        level->Load(scene, 0, game::LoadType::LoadingCacheStreamFadeAsync);
        for (int i = 0; i < 600 && (level->m_Loading || engine->activeScene().name() != scene); ++i) frame();
        for (int i = 0; i < 180; ++i) frame();
      }
    state.counters["most_resident_MB"] = most;
    engine.reset();
    engine::Resources::Reset();
  }
  state.SetLabel("goal: most_resident_MB <= 200, title garage workshop exp2 garage drawn 1280x720, 27 cars");
}
BENCHMARK(BM_DrawnLoopMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
