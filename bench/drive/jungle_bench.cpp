// Driving through the jungle river ("exp5" of the built content) headless, the way a child
// plays it: a finger held right of the car, lifted and put down again every 3 s, one 1/60 s
// frame per iteration, not drawn. It runs in the same program as the harbour's drive, so
// that the two undrawn frames compare side by side (the goal: within 1.5 times the
// harbour's). The finish is taken away; when the car nears the end of the road the river is
// loaded afresh with the clock stopped, so every lap meets the bridges and pads as the
// first car did. "game_s_per_wall_s" is how many seconds of play run in one second of the
// machine's time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/game_start.h"
#include "bench/common/undress.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "game/core/managers.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLapEnd = 560;  // past the last pad field, before the finish

// The river afresh, without its finish, the car settled at the start; null when it has no car.
game::Car* LoadRiver(engine::Engine& engine) {
  engine::SceneManager::Get().LoadSceneNow("exp5");
  auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
  if (!exp || !exp->car_) return nullptr;
  bench::RemoveFinishes(engine);
  for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
  return exp->car_.Get();
}

void Finger(engine::PointerEvent::Kind kind) { engine::InputSystem::Get().InjectPointer(kind, 0, {1250, 360}); }

void BM_DriveJungle(benchmark::State& state) {
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR "-jungle");
    engine::RenderSystem::Get().drawEveryFrame = false;
    game::Car* car = LoadRiver(*engine);
    if (!car) {
      state.SkipWithError("the river has no car");
      return;
    }
    Finger(engine::PointerEvent::Kind::Down);
    int64_t frames = 0, laps = 0;
    for (auto _ : state) {
      const int64_t phase = frames % 180;
      if (phase == 0) Finger(engine::PointerEvent::Kind::Up);
      else if (phase == 1) Finger(engine::PointerEvent::Kind::Down);
      engine->Frame(kFrame);
      ++frames;
      if (car->transform().position().x > kLapEnd) {
        state.PauseTiming();
        Finger(engine::PointerEvent::Kind::Up);
        car = LoadRiver(*engine);
        Finger(engine::PointerEvent::Kind::Down);
        ++laps;
        state.ResumeTiming();
        if (!car) {
          state.SkipWithError("the river lost its car");
          break;
        }
      }
    }
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel("exp5 as shipped, not drawn (goal: a frame within 1.5x the harbour's, BM_DriveHarbour/0/0)");
    engine.reset();
  }
  engine::Resources::Reset();
}
BENCHMARK(BM_DriveJungle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
