// The workshop on the game's baked content, headless on a 1280 × 720 screen.
//
// BM_OpenBuilder: the engine work from loading "builder" until the workshop takes
// touches (its controller, car model and tool buttons have run their first frame and
// the first tool is chosen), with an empty asset cache as after the clean-up of a
// scene change: the scene's pictures are read and decoded in it.
// BM_BuilderFrame: one frame of the open workshop, idle (arg 0) or with a finger
// painting across the body (arg 1). Headless frames draw nothing, so this is the game's
// and the engine's own work; the upload into the drawn texture is measured by the
// painting benchmarks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_components.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/paint/area_paint.h"
#include "game/paint/brush_button.h"
#include "game/register.h"
#include "game/workshop/car_model.h"
#include "game/workshop/ms_builder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetEcho(false);
  engine::Screen::SetSize(1280, 720);
  engine::RegisterEngineComponents();
  game::RegisterComponents();
  engine::Content::RegisterTemplateKind();
  fs::remove_all(TOYCAR_BENCH_DATA_DIR);
}

// An engine as the game's runner makes it, with the root and its managers already up
// (they come with the first scene of a run, long before the workshop).
std::unique_ptr<engine::Engine> NewEngine() {
  auto engine = std::make_unique<engine::Engine>();
  engine->headless = true;
  engine::Resources::SetRoot(TOYCAR_CONTENT_DIR);
  game::SetDataDirectory(TOYCAR_BENCH_DATA_DIR);
  engine::PlatformSystem::Get();
  engine::InputSystem::Get().pumpSdlEvents = false;
  engine::RenderSystem::Get();
  engine::SceneManager::Get();
  game::App::MgrConfig();
  engine->Frame(kFrame);
  return engine;
}

game::MS_Builder* Builder() { return dynamic_cast<game::MS_Builder*>(game::Mgr::Scene()); }

// The workshop answers touches once its first tool is chosen.
bool TakesTouches() {
  game::MS_Builder* builder = Builder();
  if (!builder || !builder->currentBrush_ || !builder->carModel_) return false;
  return builder->carModel_->m_MgrScene.Get() == builder;
}

// Frames until the workshop takes touches; -1 when it never does.
int OpenBuilder(engine::Engine& engine) {
  if (!engine::SceneManager::Get().LoadSceneNow("builder")) return -1;
  for (int frames = 1; frames <= 30; ++frames) {
    engine.Frame(kFrame);
    if (TakesTouches()) return frames;
  }
  return -1;
}

std::vector<std::string> g_warnings;
int g_token = 0;
void WatchWarnings() {
  if (g_token) return;
  g_token = engine::Log::Subscribe([](engine::LogLevel level, const std::string& text) {
    if (level != engine::LogLevel::Info && g_warnings.size() < 5) g_warnings.push_back(text);
  });
}

void BM_OpenBuilder(benchmark::State& state) {
  Setup();
  WatchWarnings();
  int frames = 0;
  double load = 0, first = 0, n = 0;
  std::unique_ptr<engine::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine.reset();
    engine::Resources::Reset();
    engine = NewEngine();
    state.ResumeTiming();

    const auto t0 = Clock::now();
    engine::Scene* scene = engine::SceneManager::Get().LoadSceneNow("builder");
    const auto t1 = Clock::now();
    frames = 0;
    while (scene && !TakesTouches() && frames < 30) {
      engine->Frame(kFrame);
      ++frames;
    }
    const auto t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    load += std::chrono::duration<double>(t1 - t0).count();
    first += std::chrono::duration<double>(t2 - t1).count();
    n += 1;
    if (!scene || !TakesTouches()) {
      state.SkipWithError("the workshop did not open");
      break;
    }
  }
  engine.reset();
  engine::Resources::Reset();
  if (n > 0) {
    state.counters["load_ms"] = 1000 * load / n;
    state.counters["frames_ms"] = 1000 * first / n;
  }
  state.counters["frames"] = frames;
  state.counters["warnings"] = static_cast<double>(g_warnings.size());
  for (const std::string& w : g_warnings) std::fprintf(stderr, "workshop: %s\n", w.c_str());
  g_warnings.clear();
}
BENCHMARK(BM_OpenBuilder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

engine::Vec2 ScreenOf(engine::Vec3 world) {
  const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void BM_BuilderFrame(benchmark::State& state) {
  Setup();
  const bool painting = state.range(0) != 0;
  auto engine = NewEngine();
  if (OpenBuilder(*engine) < 0) {
    state.SkipWithError("the workshop did not open");
    return;
  }
  for (int i = 0; i < 90; ++i) engine->Frame(kFrame);  // the fade and the pieces settle
  game::CarModel* car = Builder() ? Builder()->carModel_.Get() : nullptr;
  game::AreaPaint* paint = car ? car->areaPaint_.Get() : nullptr;
  if (!paint) {
    state.SkipWithError("no painter");
    return;
  }
  // Back and forth across the body's middle, 0.1 world units (10 picture pixels) a frame.
  const engine::Vec3 centre = paint->transform().position();
  auto& input = engine::InputSystem::Get();
  int step = 0;
  auto point = [&](int i) {
    const int k = i % 60;
    const float x = (k < 30 ? k : 60 - k) * 0.1f - 1.5f;
    return ScreenOf(centre + engine::Vec3{x, 0.2f, 0});
  };
  const auto pixels = paint->GetPaintTexture()->GetPixels32();
  const std::vector<engine::Color32> before(pixels.begin(), pixels.end());
  if (painting) {
    input.InjectPointer(engine::PointerEvent::Kind::Down, 0, point(0));
    engine->Frame(kFrame);
  }
  for (auto _ : state) {
    if (painting) input.InjectPointer(engine::PointerEvent::Kind::Move, 0, point(++step));
    engine->Frame(kFrame);
  }
  if (painting) {
    input.InjectPointer(engine::PointerEvent::Kind::Up, 0, point(step));
    engine->Frame(kFrame);
  }
  // The stroke must really have painted (and idle frames must not have).
  const auto after = paint->GetPaintTexture()->GetPixels32();
  int changed = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (!(before[i] == after[i])) ++changed;
  state.counters["painted_px"] = changed;
  if (painting && changed == 0) state.SkipWithError("the stroke painted nothing");
  state.SetLabel(painting ? "painting, no drawing" : "idle, no drawing");
  engine.reset();
  engine::Resources::Reset();
}
BENCHMARK(BM_BuilderFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
