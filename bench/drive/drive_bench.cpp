// Driving headless: the car held at full throttle to the right over a chain of gentle
// hills, one 1/60 s frame per iteration (frame work and physics, with or without
// drawing at 1280x720). "game_s_per_wall_s" is how many seconds of play run in one
// second of the machine's time. A drawn frame counts once the driver has finished it,
// as a shown frame must be (until it did not wait, and work piled up in the driver).
//
// Scene 0 is the real first adventure ("exp1" of the built content), scene 1 the test
// fixture's long hill chain. The finish is taken away and the car goes back to the
// start near the end of the road, so it drives the whole time. TOYCAR_BENCH_CONTENT names
// another baked content folder for scene 0 (scripts/bench-against uses it to drive two
// builds of the engine over the same "exp1").
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/common/game_start.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/records/mgr_data.h"
#include "game/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Road {
  const char* root;
  const char* scene;
  float end;  // x beyond which the car goes back to the start
};
const Road kRoads[] = {{TOYCAR_CONTENT_DIR, "exp1", 170}, {TOYCAR_FIXTURE_DIR, "exp_hills", 1800}};

// The content folder of a road: the built one unless the run names another for the game's own.
std::string ContentOf(const Road& road, int index) {
  const char* other = std::getenv("TOYCAR_BENCH_CONTENT");
  if (index != 0 || !other || !*other) return road.root;
  return other;
}

void BM_DriveHills(benchmark::State& state) {
  const Road& road = kRoads[state.range(0)];
  const std::string root = ContentOf(road, static_cast<int>(state.range(0)));
  if (!std::filesystem::is_regular_file(std::filesystem::path(root) / "scenes" / (std::string(road.scene) + ".json"))) {
    state.SkipWithError(("no scene " + std::string(road.scene) + " in " + root).c_str());
    return;
  }
  const bool draw = state.range(1) != 0;
  {
    auto engine = bench::StartGame(root.c_str(), TOYCAR_BENCH_DATA_DIR);
    engine::SceneManager::Get().LoadSceneNow(road.scene);
    auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
    if (!exp || !exp->car_) {
      state.SkipWithError("the adventure has no car");
      return;
    }
    bench::RemoveFinishes(*engine);
    engine::RenderSystem::Get().drawEveryFrame = draw;
    for (int i = 0; i < 120; ++i) engine->Frame(kFrame);  // drops onto the road
    // A second finger drives on when the first only stopped the car rolling back downhill.
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {1250, 360});
    engine->Frame(kFrame);
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 1, {1250, 300});
    engine->Frame(kFrame);
    game::Car* car = exp->car_.Get();
    int64_t frames = 0;
    double speed = 0;
    using GlFinish = void (*)();
    const auto finish = draw ? reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    for (auto _ : state) {
      engine->Frame(kFrame);
      if (finish && SDL_GL_GetCurrentContext()) {
        // What SDL still holds is sent first: it batches until something needs the frame.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr) SDL_RenderFlush(renderer);
        finish();
      }
      ++frames;
      speed += car->m_Rigidbody->velocity().x;
      if (car->transform().position().x > road.end) car->ResetPos();
    }
    state.counters["car_vx"] = speed / static_cast<double>(frames);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.counters["car_state"] = static_cast<double>(car->GetDriveState());
    state.SetLabel(std::string(road.scene) +
                   (draw ? ", drawn 1280x720 " + engine::RenderSystem::Get().rendererName()
                         : std::string(", not drawn") +
                               (state.range(0) == 0 ? " (goal: twice the frames of the engine before kept transforms)" : "")));
    engine.reset();
  }
  engine::Resources::Reset();
}
// {road, draw}
BENCHMARK(BM_DriveHills)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
