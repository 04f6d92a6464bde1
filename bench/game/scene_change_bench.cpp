// Scene changes of the game's own flow on its baked content, frame by frame, undrawn, as
// the level loader runs them (delays, fades and the "Loading" scene included).
//
// Counters of BM_SceneFlow/N/CARS, every change of the game's scene flow, with an empty
// garage (CARS 0) and with a garage of 27 painted cars:
//   longest_frame_ms  the longest main-thread frame from the load request until the new
//                     scene is up and fading in, and over its first 1.5 s on screen (where
//                     the garage's pictures arrive and the title makes its entrance); the
//                     median over the runs, as the machine is shared. Goal: 17 ms pinned to
//                     one core (a phone 5-8 times slower then drops no more than one frame
//                     with its GPU), 8 ms with four cores
//   engine_work_ms    the time of those frames beyond what the same number of idle frames
//                     of the scene on screen costs (goal for "selectexp" -> "exp1": 50 ms)
// `make bench` runs it pinned to one core and to four. Frames are not drawn: the
// rasteriser's share is left out (it is the GPU's on a phone). Frames are paced at 60 a
// second of the machine's time, as a display paces them, so that work in the background
// gets the real time a change takes (about 2 to 5 s each).
#include <benchmark/benchmark.h>
#include <sched.h>  // the cores the benchmark may use: it runs on the Linux desktop build

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/painted_cars.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "game/app.h"
#include "game/core/fade_scene.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "game/core/services.h"
#include "game/records/mgr_data.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Change {
  const char* from;
  const char* to;
  float delay;
  game::LoadType type;
};
// The loads the game asks for, with their delays and styles: the whole scene flow, the
// home buttons and the back key.
const Change kChanges[] = {
    {"start", "logo", 0.1f, game::LoadType::StreamAsync},
    {"logo", "title", 0, game::LoadType::StreamAsync},
    {"title", "newcar", 0.5f, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"newcar", "selectcar", 0.3f, game::LoadType::LoadingCacheStreamFadeAsync},
    {"newcar", "builder", 0.3f, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"selectcar", "builder", 1, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"builder", "selectexp", 0.5f, game::LoadType::LoadingCacheStreamFadeAsync},
    {"selectexp", "exp1", 1, game::LoadType::LoadingCacheStreamFadeAsync},
    {"selectexp", "exp2", 1, game::LoadType::LoadingCacheStreamFadeAsync},
    {"selectexp", "exp3", 1, game::LoadType::LoadingCacheStreamFadeAsync},
    {"exp1", "newcar", 4, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"exp2", "newcar", 4, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"exp3", "newcar", 4, game::LoadType::LoadingCacheStreamFadeInAsync},
    // Home buttons.
    {"selectcar", "newcar", 0.3f, game::LoadType::LoadingCacheStreamFadeAsync},
    {"builder", "newcar", 0.3f, game::LoadType::LoadingCacheStreamFadeAsync},
    {"selectexp", "newcar", 0.3f, game::LoadType::LoadingCacheStreamFadeAsync},
    {"exp2", "newcar", 0.3f, game::LoadType::LoadingCacheStreamFadeAsync},
    // The back key.
    {"newcar", "title", 0, game::LoadType::LoadingCacheStreamFadeAsync},
    {"builder", "title", 0, game::LoadType::LoadingCacheStreamFadeAsync},
    // The snowy mountain, last so that the numbers of the changes above stay as they were.
    {"selectexp", "exp4", 1, game::LoadType::LoadingCacheStreamFadeAsync},
    {"exp4", "newcar", 4, game::LoadType::LoadingCacheStreamFadeInAsync},
    // The jungle river, in and out.
    {"selectexp", "exp5", 1, game::LoadType::LoadingCacheStreamFadeAsync},
    {"exp5", "newcar", 4, game::LoadType::LoadingCacheStreamFadeInAsync},
    // The moon, in and out (last, so that the numbers of the changes above stay).
    {"selectexp", "exp6", 1, game::LoadType::LoadingCacheStreamFadeAsync},
    {"exp6", "newcar", 4, game::LoadType::LoadingCacheStreamFadeInAsync},
    // The road builder's flag: the child's road of eight pieces laid as the drive loads.
    {"myroad", "roaddrive", 0.5f, game::LoadType::LoadingCacheStreamFadeAsync},
};
// Frames of the new scene on screen that still count as its arrival.
constexpr int kArrivalFrames = 90;

// The cores this process may run on (taskset sets them).
int AllowedCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// One frame's main-thread time; the rest of its 1/60 s is waited out.
double FrameSeconds(engine::Engine& engine) {
  const auto t0 = Clock::now();
  engine.Frame(kFrame);
  const auto t1 = Clock::now();
  std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
  return std::chrono::duration<double>(t1 - t0).count();
}

double IdleSeconds(engine::Engine& engine, int frames) {
  std::vector<double> t;
  for (int i = 0; i < frames; ++i) t.push_back(FrameSeconds(engine));
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

struct Measured {
  double longest = 0, work = 0;
  bool ended = false;
};

Measured RunChange(const Change& change) {
  Measured m;
  auto engine = std::make_unique<engine::Engine>();
  engine->headless = true;
  engine::Resources::SetRoot(TOYCAR_CONTENT_DIR);
  game::SetDataDirectory(TOYCAR_BENCH_DATA_DIR);
  game::SetStreamingAssetsFolder(fs::path(TOYCAR_CONTENT_DIR) / "StreamingAssets");
  game::App::MgrConfig();
  game::Mgr::Data()->car_ = std::make_shared<game::CarData>(1);
  game::Mgr::Data()->roads_.Load(nullptr);
  game::Mgr::Data()->roads_.road_.places_ = {"Bump", "WreckingBall", "Coins", "Balloons",
                                             "Mushroom", "Boxes", "Windmill", "TetheredBall"};
  engine::SceneManager::Get().LoadSceneNow(change.from);
  game::MgrLevel* level = game::Mgr::Level();
  for (int i = 0; i < 90 && level->m_Loading; ++i) FrameSeconds(*engine);  // a change the scene began itself
  for (int i = 0; i < 30; ++i) FrameSeconds(*engine);
  const double idleBefore = IdleSeconds(*engine, 31);
  if (!level->Load(change.to, change.delay, change.type)) return m;

  std::vector<std::pair<double, bool>> frames;  // time, and whether the new scene was on screen
  auto up = [&] {
    return engine->activeScene().name() == change.to && !level->m_Loading && game::FadeScene::Fade()->m_Dir <= 0;
  };
  while (!up() && frames.size() < 1200) {
    const double t = FrameSeconds(*engine);
    frames.push_back({t, engine->activeScene().name() == change.to});
  }
  m.ended = up();
  for (int i = 0; m.ended && i < kArrivalFrames; ++i) frames.push_back({FrameSeconds(*engine), true});
  const double idleAfter = IdleSeconds(*engine, 31);
  for (auto [t, arrived] : frames) {
    m.longest = std::max(m.longest, t);
    m.work += t - (arrived ? idleAfter : std::min(idleBefore, idleAfter));
  }
  engine.reset();
  engine::Resources::Reset();
  return m;
}

void BM_SceneFlow(benchmark::State& state) {
  const Change& change = kChanges[state.range(0)];
  const int cars = static_cast<int>(state.range(1));
  bench::SavePaintedCars(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR, cars);
  std::vector<double> longest;
  double work = 0, n = 0;
  for (auto _ : state) {
    Measured m = RunChange(change);
    if (!m.ended) {
      state.SkipWithError("the scene change did not end");
      break;
    }
    longest.push_back(m.longest);
    work += m.work;
    n += 1;
  }
  if (n == 0) return;
  std::sort(longest.begin(), longest.end());
  state.counters["longest_frame_ms"] = 1000 * longest[longest.size() / 2];
  state.counters["engine_work_ms"] = 1000 * work / n;
  const int cores = AllowedCores();
  const char* goal = cores == 1 ? "17 ms on one core" : cores == 4 ? "8 ms on four cores" : "8 ms on four cores, 17 on one";
  state.SetLabel(std::string(change.from) + " -> " + change.to + ", " + std::to_string(cars) + " cars, " +
                 std::to_string(cores) + " cores (goal: longest frame <= " + goal +
                 (std::string(change.to) == "exp1" ? ", work <= 50 ms)" : ")"));
}
BENCHMARK(BM_SceneFlow)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kChanges)) - 1, 1), {0, 27}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
