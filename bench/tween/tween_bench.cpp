// One frame's advance of many running tweens (the budget: 1,000 in 100 µs).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

void BM_AdvanceRunningTweens(benchmark::State& state) {
  engine::Engine engine;
  const int count = static_cast<int>(state.range(0));
  // The four kinds are dealt out evenly: 1000 objects get 250 of each.
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine.CreateObject("Piece");
    // A mix of what the game runs; endless ping-pong keeps them all running.
    switch (i % 4) {
      case 0: engine::Tweens::Move(go, {5, 3, 0}, 1.0f).SetLoops(-1, engine::LoopType::PingPong); break;
      case 1: engine::Tweens::RotateZ(go, 147, 0.3f).SetLoops(-1, engine::LoopType::PingPong); break;
      case 2: engine::Tweens::Scale(go, {1.2f, 1.2f, 1}, 0.2f).SetEase("outBack").SetLoops(-1, engine::LoopType::PingPong); break;
      case 3: engine::Tweens::LocalMove(go, {0, 0.5f, 0}, 1.0f).SetEase("inOutSine").SetLoops(-1, engine::LoopType::PingPong); break;
    }
  }
  engine::TweenSystem& tweens = engine::TweenSystem::Get();
  // The number is raised before each call, so the first Advance sees 1001 and no two calls share a
  // frame.
  int64_t frame = 1000;
  for (auto _ : state) {
    tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f, ++frame);
    benchmark::ClobberMemory();
  }
  // Counting one item per tween per iteration makes the reported rate tweens per second; 1,000 in
  // 100 µs is 10 million a second.
  state.SetItemsProcessed(state.iterations() * count);
  // Read after the loop, this should equal the argument; a lower value means the timing covered
  // fewer tweens than its name claims.
  state.counters["running"] = tweens.runningCount();
}
BENCHMARK(BM_AdvanceRunningTweens)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
