// Scene changes of the game's own flow on its baked content, frame by frame, undrawn, as
// the level loader runs them (delays, fades and the "Loading" scene included).
//
// Counters of BM_SceneFlow/N:
//   longest_frame_ms  the longest main-thread frame from the load request until the new
//                     scene is up and fading in, the median over the runs, as the machine
//                     is shared (goal: 17 ms here, so 0.15 s on a phone, behind the veil)
//   engine_work_ms    the time of those frames beyond what the same number of idle frames
//                     of the scene on screen costs (goal for "selectexp" -> "exp1": 50 ms)
// Frames are not drawn: the rasteriser's share is left out (it is the GPU's on a phone).
// Frames are paced at 60 a second of the machine's time, as a display paces them, so that
// work in the background gets the real time a change takes (about 2 to 5 s each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "game/core/app.h"
#include "game/core/fade_scene.h"
#include "game/core/mgr_level.h"
#include "game/core/services.h"
#include "game/records/mgr_data.h"
#include "game/register.h"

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
// The loads the game asks for, with their delays and styles.
const Change kChanges[] = {
    {"logo", "title", 0, game::LoadType::StreamAsync},
    {"title", "newcar", 0.5f, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"newcar", "selectcar", 0.3f, game::LoadType::LoadingCacheStreamFadeAsync},
    {"newcar", "builder", 0.3f, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"selectcar", "builder", 1, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"builder", "selectexp", 0.5f, game::LoadType::LoadingCacheStreamFadeAsync},
    {"selectexp", "exp1", 1, game::LoadType::LoadingCacheStreamFadeAsync},
    {"exp1", "newcar", 4, game::LoadType::LoadingCacheStreamFadeInAsync},
    {"newcar", "title", 0, game::LoadType::LoadingCacheStreamFadeAsync},
};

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
  game::App::MgrData()->_Car = std::make_shared<game::CarData>(1);
  engine::SceneManager::Get().LoadSceneNow(change.from);
  game::MgrLevel* level = game::App::MgrLevel();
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
  game::RegisterComponents();
  engine::Content::RegisterTemplateKind();
  engine::Log::SetEcho(false);
  engine::Screen::SetSize(1280, 720);
  fs::remove_all(TOYCAR_BENCH_DATA_DIR);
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
  state.SetLabel(std::string(change.from) + " -> " + change.to + " (goal: longest frame <= 17 ms" +
                 (std::string(change.to) == "exp1" ? ", work <= 50 ms)" : ")"));
}
BENCHMARK(BM_SceneFlow)->DenseRange(0, static_cast<int>(std::size(kChanges)) - 1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
