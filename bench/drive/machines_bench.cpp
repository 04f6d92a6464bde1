// Driving through the machine park ("exp3" of the built content) headless, the way a child
// plays it: a finger held right of the car, lifted and put down again every 3 s, one 1/60 s
// frame per iteration (frame work and physics, with or without drawing at 1280x720). The
// finish is taken away; when the car is past the loop road the park is loaded afresh with
// the clock stopped, so every lap meets the machines in their first states.
// "game_s_per_wall_s" is how many seconds of play run in one second of the machine's time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/common/game_start.h"
#include "bench/common/undress.h"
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
constexpr float kLapEnd = 290;  // past the loop road and the boxes after it, before the finish

// The park afresh, dressed as asked, without its finish, the car settled at the start; null
// when it has no car.
game::Car* LoadPark(engine::Engine& engine, bench::Dress dress) {
  engine::SceneManager::Get().LoadSceneNow("exp3");
  auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
  if (!exp || !exp->car_) return nullptr;
  bench::Undress(engine, dress);
  bench::RemoveFinishes(engine);
  for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
  return exp->car_.Get();
}

void Finger(engine::PointerEvent::Kind kind) { engine::InputSystem::Get().InjectPointer(kind, 0, {1250, 360}); }

void BM_DriveMachines(benchmark::State& state) {
  const auto dress = static_cast<bench::Dress>(state.range(0));
  const bool draw = state.range(1) != 0;
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR "-machines");
    engine::RenderSystem::Get().drawEveryFrame = draw;
    game::Car* car = LoadPark(*engine, dress);
    if (!car) {
      state.SkipWithError("the park has no car");
      return;
    }
    Finger(engine::PointerEvent::Kind::Down);
    int64_t frames = 0, laps = 0;
    for (auto _ : state) {
      // Now and then the child lifts the finger and puts it down again.
      const int64_t phase = frames % 180;
      if (phase == 0) Finger(engine::PointerEvent::Kind::Up);
      else if (phase == 1) Finger(engine::PointerEvent::Kind::Down);
      engine->Frame(kFrame);
      ++frames;
      if (car->transform().position().x > kLapEnd) {
        state.PauseTiming();
        Finger(engine::PointerEvent::Kind::Up);
        car = LoadPark(*engine, dress);
        Finger(engine::PointerEvent::Kind::Down);
        ++laps;
        state.ResumeTiming();
        if (!car) {
          state.SkipWithError("the park lost its car");
          break;
        }
      }
    }
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel(std::string("exp3 ") + bench::kDressNames[dress] +
                   (draw ? ", drawn 1280x720 " + engine::RenderSystem::Get().rendererName() : ", not drawn"));
    engine.reset();
  }
  engine::Resources::Reset();
}
// {dress, draw}
BENCHMARK(BM_DriveMachines)
    ->Args({bench::Dressed, 0})->Args({bench::Inert, 0})->Args({bench::Bare, 0})
    ->Args({bench::Dressed, 1})->Args({bench::Inert, 1})->Args({bench::Bare, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(20);

}  // namespace
