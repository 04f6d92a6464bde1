// Opening the garage with a full store of 27 painted cars: the engine work from the
// scene's load until its fade-in starts (the wall is built 0.1 s in), and the memory the
// process holds while the garage shows. The body pictures are painted as a child paints
// them (strokes of several colours, sprayed dots), so that their PNGs weigh what real ones
// do; until they were one flat grey (4 KB files) and the scene's load was left out.
//
// It runs on the game's baked content ("newcar" and the garage cells) when the build has
// it, else on the test fixture of the same shape; the label says which.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "game/app.h"
#include "game/core/fade_scene.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/menus/grid.h"
#include "game/menus/menus_util.h"
#include "game/records/mgr_data.h"
#include "game/register.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

bool UseRealContent() {
  return fs::exists(fs::path(TOYCAR_CONTENT_DIR) / "scenes/newcar.json") &&
         fs::exists(fs::path(TOYCAR_CONTENT_DIR) / "resources/Prefabs/Garage/CarCell0.json");
}

std::string ContentRoot() { return UseRealContent() ? TOYCAR_CONTENT_DIR : TOYCAR_FIXTURE_DIR; }

// Resident memory of the process in MB. The current figure comes from /proc, which only
// Linux has (this benchmark runs on the desktop build only); elsewhere the peak from
// getrusage stands in.
double ResidentMB() {
#if defined(__linux__)
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    if (read == 2) return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  }
#endif
#if defined(__unix__) || defined(__APPLE__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) {
#if defined(__APPLE__)
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);  // bytes
#else
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
#endif
  }
#endif
  return 0;
}

// A 640x320 body picture: a car-shaped blob of colour, thick strokes and sprayed dots.
engine::Image PaintedBody(int seed) {
  constexpr int w = 640, h = 320;
  engine::Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  uint32_t r = 2463534242u + static_cast<uint32_t>(seed) * 7919u;
  auto next = [&] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
  };
  auto put = [&](int x, int y, uint8_t cr, uint8_t cg, uint8_t cb) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
    if (p[3] == 0) return;  // paint stays on the body
    p[0] = cr;
    p[1] = cg;
    p[2] = cb;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x - w / 2.0f) / (w / 2.0f - 8), dy = (y - h / 2.0f) / (h / 2.0f - 8);
      if (dx * dx + dy * dy * 1.6f > 1) continue;
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(180 + seed * 3);
      p[1] = static_cast<uint8_t>(200 - y / 4);
      p[2] = static_cast<uint8_t>(90 + x / 8);
      p[3] = 255;
    }
  for (int stroke = 0; stroke < 12; ++stroke) {
    const uint8_t cr = static_cast<uint8_t>(next()), cg = static_cast<uint8_t>(next()), cb = static_cast<uint8_t>(next());
    float x = static_cast<float>(next() % w), y = static_cast<float>(next() % h);
    const int radius = 6 + static_cast<int>(next() % 14);
    for (int step = 0; step < 120; ++step) {
      x += static_cast<float>(static_cast<int>(next() % 9) - 4);
      y += static_cast<float>(static_cast<int>(next() % 7) - 3);
      for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
          if (i * i + j * j <= radius * radius) put(static_cast<int>(x) + i, static_cast<int>(y) + j, cr, cg, cb);
    }
  }
  for (int dot = 0; dot < 6000; ++dot)
    put(static_cast<int>(next() % w), static_cast<int>(next() % h), 255, static_cast<uint8_t>(next()), 40);
  return image;
}

// A store of 27 cars with body pictures of the workshop's size, made once.
void MakeStore() {
  static bool made = false;
  if (made) return;
  made = true;
  fs::remove_all(TOYCAR_BENCH_DATA_DIR);
  engine::Engine engine;
  engine::Resources::SetRoot(ContentRoot());
  game::SetDataDirectory(TOYCAR_BENCH_DATA_DIR);
  game::App::MgrConfig();
  engine.Frame(1.0f / 60);
  game::MgrData* data = game::Mgr::Data();
  for (int i = 0; i < 27; ++i) {
    engine::Image body = PaintedBody(i);
    data->car_ = std::make_shared<game::CarData>(i % 4);
    data->car_->topLightID_ = i % 2 == 0 ? 0 : -1;
    data->car_->rockets_.push_back({0, {0.5f, 0.3f, 0}, {}, 5});
    data->car_->props_.push_back({1, {-0.5f, 0.5f, 0}, {}, 6});
    data->SaveCar(body);
  }
  engine::Resources::Reset();
}

void BM_OpenGarageWith27Cars(benchmark::State& state) {
  game::RegisterComponents();
  engine::Content::RegisterTemplateKind();
  engine::Log::SetEcho(false);
  engine::Screen::SetSize(2048, 1536);
  MakeStore();
  // The garage must build without complaints; anything it warns about is shown once.
  std::vector<std::string> warnings;
  const int token = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& text) {
    if (level != engine::LogLevel::Info && warnings.size() < 5) warnings.push_back(text);
  });
  double rss = 0;
  int cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>();
    engine->headless = true;
    engine::Resources::SetRoot(ContentRoot());
    game::SetDataDirectory(TOYCAR_BENCH_DATA_DIR);
    game::App::MgrConfig();
    engine->Frame(1.0f / 60);  // the store reads its list
    game::FadeScene::Fade()->m_Dir = 0;
    state.ResumeTiming();

    // The scene's load, then frames until the garage has built its wall and starts fading in.
    const auto start = Clock::now();
    engine::SceneManager::Get().LoadSceneNow("newcar");
    int frames = 0;
    while (game::FadeScene::Fade()->m_Dir >= 0 && frames < 120) {
      engine->Frame(1.0f / 60);
      ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);

    state.PauseTiming();
    if (game::Grid* grid = game::FindFirstOfType<game::Grid>()) cells = static_cast<int>(grid->m_Items.size());
    for (int i = 0; i < 90; ++i) engine->Frame(1.0f / 60);  // the models settle and freeze
    rss = ResidentMB();
    engine.reset();
    engine::Resources::Reset();
    state.ResumeTiming();
  }
  engine::Log::Unsubscribe(token);
  for (const std::string& w : warnings) std::fprintf(stderr, "garage: %s\n", w.c_str());
  state.counters["warnings"] = static_cast<double>(warnings.size());
  state.counters["cells"] = cells;
  state.counters["resident_MB"] = rss;
  state.SetLabel(std::string(UseRealContent() ? "game content" : "test fixture") +
                 ", painted pictures, scene load included");
}
BENCHMARK(BM_OpenGarageWith27Cars)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
