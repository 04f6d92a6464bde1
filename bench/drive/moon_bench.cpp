// Driving over the moon ("exp6" of the built content) headless, the way a child plays it: a
// finger held right of the car, lifted and put down again every 3 s, one undrawn 1/60 s frame
// per iteration. The finish is taken away; when the car is past the last piece the moon is
// loaded afresh with the clock stopped, so every lap meets the fans still and the stars at
// home. It runs in the same program as the harbour's BM_DriveHarbour/0/0, so that the two
// "game_s_per_wall_s" figures of one run compare (the goal: the moon's frame within 1.5 times
// the harbour's, that is its figure at least two thirds of the harbour's).
#include <benchmark/benchmark.h>

#include <memory>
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
constexpr float kLapEnd = 660;  // past the last piece, before the finish

game::Car* LoadMoon(engine::Engine& engine) {
  engine::SceneManager::Get().LoadSceneNow("exp6");
  auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
  if (!exp || !exp->car_) return nullptr;
  bench::RemoveFinishes(engine);
  for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
  return exp->car_.Get();
}

void Finger(engine::PointerEvent::Kind kind) { engine::InputSystem::Get().InjectPointer(kind, 0, {1250, 360}); }

void BM_DriveMoon(benchmark::State& state) {
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR "-moon");
    engine::RenderSystem::Get().drawEveryFrame = false;
    game::Car* car = LoadMoon(*engine);
    if (!car) {
      state.SkipWithError("the moon has no car");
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
        car = LoadMoon(*engine);
        Finger(engine::PointerEvent::Kind::Down);
        ++laps;
        state.ResumeTiming();
        if (!car) {
          state.SkipWithError("the moon lost its car");
          break;
        }
      }
    }
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel("exp6 dressed, not drawn (goal: within 1.5x the harbour's frame, BM_DriveHarbour/0/0)");
    engine.reset();
  }
  engine::Resources::Reset();
}
BENCHMARK(BM_DriveMoon)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(20);

}  // namespace
