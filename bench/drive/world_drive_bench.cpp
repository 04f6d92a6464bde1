// The new worlds driven headless the way a child plays them: a finger held right of the car,
// lifted and put down again every 3 s (ice, belts and pads hand the car back braked, and a
// braked car waits for a new touch), one undrawn 1/60 s frame per iteration. They run in the
// same program as the harbour's drive, so that each undrawn frame compares side by side with
// BM_DriveHarbour/0/0 (the goal: within 1.5 times the harbour's). The finish is taken away;
// when the car nears the end of the road the world is loaded afresh with the clock stopped, so
// every lap meets its props as the first car did. "game_s_per_wall_s" is how many seconds of
// play run in one second of the machine's time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/game_start.h"
#include "bench/common/undress.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLiftEvery = 180;  // frames between lifting the finger and putting it down again

struct World {
  const char* scene;
  const char* dataFolder;  // beside the benchmark's data folder
  float lapEnd;            // past the last piece, before the finish
};

// The world afresh, without its finish, the car settled at the start; null when it has no car.
game::Car* LoadWorld(engine::Engine& engine, const World& world) {
  engine::SceneManager::Get().LoadSceneNow(world.scene);
  game::Adventure* adventure = game::CurrentAdventure();
  if (!adventure || !adventure->GetCar()) return nullptr;
  bench::RemoveFinishes(engine);
  for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
  return adventure->GetCar();
}

void Finger(engine::PointerEvent::Kind kind) { engine::InputSystem::Get().InjectPointer(kind, 0, {1250, 360}); }

void DriveWorld(benchmark::State& state, const World& world) {
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, (std::string(TOYCAR_BENCH_DATA_DIR) + world.dataFolder).c_str());
    engine::RenderSystem::Get().drawEveryFrame = false;
    game::Car* car = LoadWorld(*engine, world);
    if (!car) {
      state.SkipWithError((std::string(world.scene) + " has no car").c_str());
      return;
    }
    Finger(engine::PointerEvent::Kind::Down);
    int64_t frames = 0, laps = 0;
    for (auto _ : state) {
      const int64_t phase = frames % kLiftEvery;
      if (phase == 0) Finger(engine::PointerEvent::Kind::Up);
      else if (phase == 1) Finger(engine::PointerEvent::Kind::Down);
      engine->Frame(kFrame);
      ++frames;
      if (car->transform().position().x > world.lapEnd) {
        state.PauseTiming();
        Finger(engine::PointerEvent::Kind::Up);
        car = LoadWorld(*engine, world);
        Finger(engine::PointerEvent::Kind::Down);
        ++laps;
        state.ResumeTiming();
        if (!car) {
          state.SkipWithError((std::string(world.scene) + " lost its car").c_str());
          break;
        }
      }
    }
    Finger(engine::PointerEvent::Kind::Up);
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel(std::string(world.scene) + " as shipped, not drawn (goal: a frame within 1.5x BM_DriveHarbour/0/0)");
    engine.reset();
  }
  engine::Resources::Reset();
}

void BM_DriveSnow(benchmark::State& state) { DriveWorld(state, {"exp4", "-snow", 400}); }
void BM_DriveJungle(benchmark::State& state) { DriveWorld(state, {"exp5", "-jungle", 560}); }
void BM_DriveMoon(benchmark::State& state) { DriveWorld(state, {"exp6", "-moon", 660}); }
BENCHMARK(BM_DriveSnow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriveJungle)->Unit(benchmark::kMillisecond)->UseRealTime();
// The moon's fans and stars make its frames uneven: a longer run steadies the figure.
BENCHMARK(BM_DriveMoon)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(20);

}  // namespace
