// Driving the child's own road ("roaddrive") of eight pieces headless, undrawn, the way a child
// plays it: a finger held right of the car, lifted and put down again every 3 s, one 1/60 s
// frame per iteration. The finish is taken away; past the last piece the car goes back to the
// start. Beside BM_DriveHarbour/0/0 in the same run: the goal is within 1.5x of the harbour.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/game_start.h"
#include "bench/common/undress.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "game/core/managers.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/records/mgr_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLiftEvery = 180;
// Eight pieces with props and machines, one a place.
const std::vector<std::string> kEightPieces = {"Bump", "WreckingBall", "Coins", "Balloons",
                                               "Mushroom", "Boxes", "Windmill", "TetheredBall"};
constexpr float kEnd = 12.0f * 8;  // the end of the last piece

void BM_DriveMyRoad(benchmark::State& state) {
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR "-myroad");
    game::RoadStore& roads = game::Mgr::Data()->roads_;
    roads.Load(nullptr);
    roads.road_.places_ = kEightPieces;
    engine::SceneManager::Get().LoadSceneNow("roaddrive");
    auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
    if (!exp || !exp->car_) {
      state.SkipWithError("the road has no car");
      return;
    }
    bench::RemoveFinishes(*engine);
    for (int i = 0; i < 60; ++i) engine->Frame(kFrame);
    auto& input = engine::InputSystem::Get();
    input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 360});
    game::Car* car = exp->car_.Get();
    int64_t frames = 0, laps = 0;
    for (auto _ : state) {
      if (frames % kLiftEvery == kLiftEvery - 20) input.InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 360});
      if (frames % kLiftEvery == 0 && frames > 0) input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 360});
      engine->Frame(kFrame);
      ++frames;
      if (car->transform().position().x > kEnd) {
        car->ResetPos();
        ++laps;
      }
    }
    input.InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 360});
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel("roaddrive of 8 pieces, not drawn (goal: within 1.5x of BM_DriveHarbour/0/0)");
    engine.reset();
  }
  engine::Resources::Reset();
}
BENCHMARK(BM_DriveMyRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
