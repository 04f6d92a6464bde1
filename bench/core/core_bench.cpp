// The engine's own costs: frame dispatch, sequence resumption, template copies.
#include <benchmark/benchmark.h>

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Spinner final : Behaviour {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

// Per behaviour per frame, for 5,000 objects each with one updating behaviour.
void BM_FrameDispatch(benchmark::State& state) {
  Engine engine;
  const int count = 5000;
  for (int i = 0; i < count; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
  engine.Frame(kFrame);  // their first frame runs Start
  for (auto _ : state) engine.Frame(kFrame);
  // Seconds per behaviour per frame ("5n" reads as 5 ns).
  state.counters["per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch);

struct Host final : Behaviour {};

Sequence EveryFrame(int* resumes) {
  for (;;) {
    co_await NextFrame{};
    ++*resumes;
  }
}

// A thousand sequences each waiting one frame: the cost of resuming one.
void BM_SequenceResume(benchmark::State& state) {
  Engine engine;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  int resumes = 0;
  for (int i = 0; i < 1000; ++i) host->StartSequence(EveryFrame(&resumes));
  engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.counters["per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_SequenceResume);

struct Part final : Behaviour {
  float mass_ = 1;
  int order_ = 0;
  WeakRef<GameObject> next_;
};

// A template of 50 objects with 100 components (two per object, with a reference each).
void BM_InstantiateTemplate(benchmark::State& state) {
  Registry::Instance().Register<Part>("BenchPart").Field("_Mass", &Part::mass_).Field("_Order", &Part::order_).Field(
      "_Next", &Part::next_);
  Engine engine;
  Prefab prefab;
  prefab.root = std::make_unique<GameObject>("Root");
  std::vector<GameObject*> objects{prefab.root.get()};
  for (int i = 1; i < 50; ++i)
    objects.push_back(objects[static_cast<size_t>(i - 1) / 2]->AttachChild(std::make_unique<GameObject>("Part")));
  for (size_t i = 0; i < objects.size(); ++i)
    for (int k = 0; k < 2; ++k) {
      auto* p = objects[i]->AddComponent<Part>();
      p->next_ = objects[(i + 1) % objects.size()];
    }
  for (auto _ : state) {
    GameObject* copy = Instantiate(prefab);
    state.PauseTiming();
    DestroyImmediate(copy);
    engine.Frame(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
