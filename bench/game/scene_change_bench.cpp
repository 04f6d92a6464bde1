// A scene change from packages (LoadingCacheStreamFadeAsync) into a scene of 300
// objects: the loader's own work, without its specified waits and fades.
//
// BM_SceneChangeFrames runs the whole change headless and reports the main-thread time
// spent in the frames of the change minus what the same number of idle frames cost.
// BM_SceneChangeSteps times the work directly: the clean-up, reading and parsing the
// scene from its package, and activating it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/asset_package.h"
#include "engine/storage/package_format.h"
#include "game/core/app.h"
#include "game/core/mgr_level.h"
#include "game/core/package_source.h"
#include "game/core/services.h"
#include "game/register.h"
#include "tools/package/zip_writer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string BigScene() {
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "Controller"}, {"components", {{{"type", "MgrScene"}}}}});
  // Props of three objects each, as an adventure scene has them: 1 + 99 × 3 + 2 = 300.
  for (int i = 0; i < 99; ++i) {
    nlohmann::json prop = {{"name", "Prop " + std::to_string(i)},
                           {"position", {i * 0.5, (i % 7) * 0.3, 0}},
                           {"components", {{{"type", "VisibleEvent"}}}},
                           {"children",
                            {{{"name", "Range"}, {"position", {0, 1, 0}}},
                             {{"name", "Relay"}, {"components", {{{"type", "Collider2DEvent"}}}}}}}};
    objects.push_back(prop);
  }
  objects.push_back({{"name", "Ground"}});
  objects.push_back({{"name", "Finish"}});
  return nlohmann::json{{"scene", "big"}, {"objects", objects}}.dump();
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A content folder with the root template, "Loading", a start scene and the package of "big".
struct Content {
  fs::path root = fs::temp_directory_path() / "toycar-bench-scene-change";
  Content() {
    fs::remove_all(root);
    Write(root / "resources/App.json",
          R"({"name":"App","components":[{"type":"App","_AssetType":"Bundle"}],)"
          R"("children":[{"name":"MgrData","components":[{"type":"MgrData"}]}]})");
    Write(root / "scenes/Loading.json", R"({"scene":"Loading","objects":[{"name":"Picture"}]})");
    Write(root / "scenes/start.json", R"({"scene":"start","objects":[{"name":"Splash"}]})");
    std::string scene = BigScene();
    auto zip = toycar::WriteZip({{"scenes/big.json", std::vector<uint8_t>(scene.begin(), scene.end())}});
    fs::create_directories(root / "StreamingAssets");
    std::ofstream(root / "StreamingAssets" / ("big" + std::string(engine::kPackageSuffix)), std::ios::binary)
        .write(reinterpret_cast<const char*>(zip->data()), static_cast<std::streamsize>(zip->size()));
    game::RegisterComponents();
    engine::Content::RegisterTemplateKind();
    engine::Log::SetEcho(false);
  }
};

Content& TheContent() {
  static Content content;
  return content;
}

void Begin(engine::Engine& engine) {
  (void)engine;
  engine::Resources::SetRoot(TheContent().root.string());
  game::SetDataDirectory(TheContent().root / "data");
  game::SetStreamingAssetsFolder(TheContent().root / "StreamingAssets");
  engine::SceneManager::Get().LoadSceneNow("start");
  game::App::MgrConfig();
}

double FrameSeconds(engine::Engine& engine) {
  auto t0 = Clock::now();
  engine.Frame(1.0f / 60.0f);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_SceneChangeFrames(benchmark::State& state) {
  double work = 0, changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* engine = new engine::Engine();
    Begin(*engine);
    for (int i = 0; i < 30; ++i) engine->Frame(1.0f / 60.0f);
    // Idle cost per frame of the same engine before the change.
    double idle = 0;
    for (int i = 0; i < 60; ++i) idle += FrameSeconds(*engine);
    idle /= 60;
    state.ResumeTiming();

    game::MgrLevel* level = game::App::MgrLevel();
    level->Load("big", 0, game::LoadType::LoadingCacheStreamFadeAsync);
    double spent = 0;
    int frames = 0;
    while (level->m_Loading || engine->activeScene().name() != "big") {
      // Background reads get the real time a device frame would give them.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      spent += FrameSeconds(*engine);
      ++frames;
      if (frames > 2000) {
        state.SkipWithError("the scene change did not end");
        break;
      }
    }
    work += spent - frames * idle;
    changes += 1;

    state.PauseTiming();
    delete engine;
    engine::Resources::Reset();
    state.ResumeTiming();
  }
  state.counters["engine_work_ms"] = benchmark::Counter(1000 * work / changes);
}
BENCHMARK(BM_SceneChangeFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SceneChangeSteps(benchmark::State& state) {
  double cleanup = 0, load = 0, activate = 0, n = 0;
  const fs::path package = TheContent().root / "StreamingAssets" / ("big" + std::string(engine::kPackageSuffix));
  for (auto _ : state) {
    state.PauseTiming();
    auto* engine = new engine::Engine();
    Begin(*engine);
    engine->Frame(1.0f / 60.0f);
    state.ResumeTiming();

    auto t0 = Clock::now();
    game::App::MgrLevel()->Deallocate();
    auto t1 = Clock::now();
    auto source = std::make_shared<game::PackageSource>(engine::AssetPackage::OpenFile("big", package));
    engine::Resources::AddSource(source);
    auto op = engine::SceneManager::Get().LoadSceneAsync("big");
    op->allowSceneActivation = false;
    while (op->progress < 0.9f) engine->Frame(1.0f / 60.0f);  // waits for the background parse
    auto t2 = Clock::now();
    op->allowSceneActivation = true;
    engine->Frame(1.0f / 60.0f);
    auto t3 = Clock::now();
    engine::Resources::RemoveSource(source.get());
    if (!op->isDone) state.SkipWithError("the scene did not activate");
    cleanup += std::chrono::duration<double>(t1 - t0).count();
    load += std::chrono::duration<double>(t2 - t1).count();
    activate += std::chrono::duration<double>(t3 - t2).count();
    n += 1;

    state.PauseTiming();
    delete engine;
    engine::Resources::Reset();
    state.ResumeTiming();
  }
  state.counters["cleanup_ms"] = benchmark::Counter(1000 * cleanup / n);
  state.counters["read_parse_ms"] = benchmark::Counter(1000 * load / n);
  state.counters["activate_ms"] = benchmark::Counter(1000 * activate / n);
}
BENCHMARK(BM_SceneChangeSteps)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
