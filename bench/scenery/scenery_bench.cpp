// The first adventure driven headless with a finger held right of the car, one 1/60 s
// frame per iteration, with its scenery as shipped, with the scenery's objects present
// but their behaviours switched off, and with no scenery at all; drawn at 1280x720 or
// not. "game_s_per_wall_s" is how many seconds of play run in one second of the
// machine's time. Compare the three side by side: dressed against inert is the cost of
// the scenery's own per-step and per-frame work (boxes excepted, see Undress), dressed
// against bare the cost of the scenery altogether (its sprites, colliders and particles too).
//
// The finish is taken away and the car goes back to the start near the end of the road,
// so it drives the whole time; coins eaten on the first pass stay eaten.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
constexpr float kRoadEnd = 182;  // the car goes back to the start beyond this x

void BM_SceneryDrive(benchmark::State& state) {
  const auto dress = static_cast<bench::Dress>(state.range(0));
  const bool draw = state.range(1) != 0;
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR);
    engine::SceneManager::Get().LoadSceneNow("exp1");
    auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
    if (!exp || !exp->car_) {
      state.SkipWithError("the adventure has no car");
      return;
    }
    bench::Undress(*engine, dress);
    bench::RemoveFinishes(*engine);
    engine::RenderSystem::Get().drawEveryFrame = draw;
    for (int i = 0; i < 120; ++i) engine->Frame(kFrame);  // drops onto the road
    // The finger goes up and down again now and then, as a child's does: a prop that
    // braked the car (a bubble's burst) lets it drive on at the next touch.
    auto touch = [](engine::PointerEvent::Kind kind) {
      engine::InputSystem::Get().InjectPointer(kind, 0, {1250, 360});
    };
    touch(engine::PointerEvent::Kind::Down);
    game::Car* car = exp->car_.Get();
    int64_t frames = 0;
    double speed = 0;
    for (auto _ : state) {
      if (frames % 600 == 599) touch(engine::PointerEvent::Kind::Up);
      if (frames % 600 == 0 && frames > 0) touch(engine::PointerEvent::Kind::Down);
      engine->Frame(kFrame);
      ++frames;
      speed += car->m_Rigidbody->velocity().x;
      if (car->transform().position().x > kRoadEnd) car->ResetPos();
    }
    state.counters["car_vx"] = speed / static_cast<double>(frames);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel(std::string("exp1 ") + bench::kDressNames[dress] +
                   (draw ? ", drawn 1280x720 " + engine::RenderSystem::Get().rendererName() : ", not drawn"));
    engine.reset();
  }
  engine::Resources::Reset();
}
// {dress, draw}
BENCHMARK(BM_SceneryDrive)
    ->Args({bench::Dressed, 0})->Args({bench::Inert, 0})->Args({bench::Bare, 0})
    ->Args({bench::Dressed, 1})->Args({bench::Inert, 1})->Args({bench::Bare, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
