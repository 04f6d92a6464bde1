// The snowy mountain ("exp4" of the built content) headless, driven as a child drives it: one
// finger held right of the car, lifted and put down again every three game seconds (the ice
// and the belts give the car back, and a braked car waits for a new touch). One undrawn
// 1/60 s frame per iteration, in the same binary as the harbour's so that the two figures are
// taken side by side; "game_s_per_wall_s" is how many seconds of play run in one second of the
// machine's time. The finish is taken away; once the car is past the last belt and lake the
// mountain is loaded afresh with the clock stopped, so every lap meets its props as they start.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/game_start.h"
#include "bench/common/undress.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "game/core/managers.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLapEnd = 400;  // past the second frozen lake, before the finish
constexpr int kLiftEvery = 180;  // frames between lifting and putting the finger down

// The mountain afresh without its finish, the car settled at the start; null without a car.
game::Car* LoadMountain(engine::Engine& engine) {
  engine::SceneManager::Get().LoadSceneNow("exp4");
  game::Adventure* adventure = game::CurrentAdventure();
  if (!adventure || !adventure->GetCar()) return nullptr;
  bench::RemoveFinishes(engine);
  for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
  return adventure->GetCar();
}

void Finger(engine::PointerEvent::Kind kind) { engine::InputSystem::Get().InjectPointer(kind, 0, {1250, 360}); }

void BM_DriveSnow(benchmark::State& state) {
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR "-snow");
    game::Car* car = LoadMountain(*engine);
    if (!car) {
      state.SkipWithError("the mountain has no car");
      return;
    }
    Finger(engine::PointerEvent::Kind::Down);
    int64_t frames = 0, laps = 0;
    for (auto _ : state) {
      if (frames % kLiftEvery == kLiftEvery - 20) Finger(engine::PointerEvent::Kind::Up);
      if (frames % kLiftEvery == 0 && frames > 0) Finger(engine::PointerEvent::Kind::Down);
      engine->Frame(kFrame);
      ++frames;
      if (car->transform().position().x > kLapEnd) {
        state.PauseTiming();
        Finger(engine::PointerEvent::Kind::Up);
        car = LoadMountain(*engine);
        Finger(engine::PointerEvent::Kind::Down);
        ++laps;
        state.ResumeTiming();
        if (!car) {
          state.SkipWithError("the mountain lost its car");
          break;
        }
      }
    }
    Finger(engine::PointerEvent::Kind::Up);
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel("exp4 dressed, not drawn");
    engine.reset();
  }
  engine::Resources::Reset();
}
// Undrawn, as the harbour's {0, 0} beside it; compare the two "game_s_per_wall_s".
BENCHMARK(BM_DriveSnow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
