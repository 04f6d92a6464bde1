// The harbour adventure headless, driven as a child drives it: one finger held right of
// the car, lifted and put down again every three game seconds (the ferry gives the car
// back braked, and only a new touch drives it off). One 1/60 s frame per iteration, with
// or without drawing at 1280x720; "game_s_per_wall_s" is how many seconds of play run in
// one second of the machine's time.
//
// The finish is taken away and the car is put back at the start after the balloons, so it
// keeps meeting the props; the ferry is put back at its first quay with it, as it stood
// when the car first came. Each run starts from a fresh load of the built "exp2".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "game/core/app.h"
#include "game/core/services.h"
#include "game/drive/car.h"
#include "game/drive/destnation.h"
#include "game/drive/ms_exp.h"
#include "game/props/boat.h"
#include "game/records/mgr_data.h"
#include "game/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEnd = 302;        // past the balloons, before the finish
constexpr int kLiftEvery = 180;    // frames between lifting and putting the finger down

void BM_DriveHarbour(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  game::RegisterComponents();
  engine::Content::RegisterTemplateKind();
  engine::Log::SetEcho(false);
  std::filesystem::remove_all(TOYCAR_BENCH_DATA_DIR);
  game::SetDataDirectory(TOYCAR_BENCH_DATA_DIR);
  engine::Screen::SetSize(1280, 720);
  {
    auto engine = std::make_unique<engine::Engine>();
    engine->headless = true;
    engine::Resources::SetRoot(TOYCAR_CONTENT_DIR);
    game::App::MgrData()->_Car = std::make_shared<game::CarData>(0);
    engine::SceneManager::Get().LoadSceneNow("exp2");
    auto* exp = dynamic_cast<game::MS_Exp*>(game::App::MgrScene());
    if (!exp || !exp->_Car) {
      state.SkipWithError("the adventure has no car");
      return;
    }
    engine::GameObject* finish = nullptr;
    game::Boat* boat = nullptr;
    engine->ForEachObject([&](engine::GameObject* o) {
      if (!finish && o->GetComponent<game::Destnation>()) finish = o;
      if (!boat) boat = o->GetComponent<game::Boat>();
    });
    if (finish) engine->DestroyImmediate(finish->GetComponent<game::Destnation>());
    if (!boat) {
      state.SkipWithError("the harbour has no boat");
      return;
    }
    const engine::Vec3 boatHome = boat->transform().position();
    engine::RenderSystem::Get().drawEveryFrame = draw;
    for (int i = 0; i < 60; ++i) engine->Frame(kFrame);  // drops onto the quay
    auto& input = engine::InputSystem::Get();
    input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 360});
    game::Car* car = exp->_Car.Get();
    int64_t frames = 0, laps = 0;
    float furthest = 0;
    for (auto _ : state) {
      if (frames % kLiftEvery == kLiftEvery - 20) input.InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 360});
      if (frames % kLiftEvery == 0 && frames > 0) input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 360});
      engine->Frame(kFrame);
      ++frames;
      const float x = car->transform().position().x;
      if (x > furthest) furthest = x;
      if (x > kEnd && boat->_State() == game::Boat::State::Wait) {
        car->ResetPos();
        boat->transform().SetPosition(boatHome);
        if (auto* body = boat->gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetPosition({boatHome.x, boatHome.y});
        boat->_Left->SetActive(false);
        boat->_Right->SetActive(true);
        ++laps;
      }
    }
    input.InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 360});
    state.counters["furthest_x"] = furthest;
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel(draw ? "exp2, drawn 1280x720 " + engine::RenderSystem::Get().rendererName() : "exp2, not drawn");
    engine.reset();
  }
  engine::Resources::Reset();
}
BENCHMARK(BM_DriveHarbour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
