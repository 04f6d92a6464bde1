// The harbour adventure headless, driven as a child drives it: one finger held right of
// the car, lifted and put down again every three game seconds (the ferry and the bubbles
// give the car back braked, and only a new touch drives it off). One 1/60 s frame per
// iteration, with or without drawing at 1280x720; "game_s_per_wall_s" is how many seconds
// of play run in one second of the machine's time, "driven_x" how far the car got.
//
// The harbour runs with its scenery as shipped, with the scenery's objects present but
// their behaviours switched off, and with no scenery at all. Compare them side by side:
// dressed against inert is the cost of the scenery's own per-step and per-frame work,
// dressed against bare the cost of the scenery altogether (its sprites, colliders, clips
// and particles too). Inert bubbles take no car, so that car splashes through the creek
// instead of floating over it: the road is nearly but not exactly the same.
//
// The finish is taken away and the car is put back at the start after the balloons, so it
// keeps meeting the props; the ferry is put back at its first quay with it, as it stood
// when the car first came. Each run starts from a fresh load of the built "exp2".
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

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
#include "game/props/boat.h"
#include "game/records/mgr_data.h"
#include "game/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEnd = 302;        // past the balloons, before the finish
constexpr int kLiftEvery = 180;    // frames between lifting and putting the finger down
constexpr int kStuckFrames = 1200;  // 20 s without going a unit either way: stuck

// The harbour's waterfall curtain keeps its behaviour: its only work is to switch the
// waterfall off while it is out of sight, and without it the waterfall would run all the time.
const std::set<std::string> kHarbourScenery = {"Bubble", "Coin", "Updraft", "Fish", "ChildFish", "DriftingCloud"};

void BM_DriveHarbour(benchmark::State& state) {
  const auto dress = static_cast<bench::Dress>(state.range(0));
  const bool draw = state.range(1) != 0;
  {
    auto engine = bench::StartGame(TOYCAR_CONTENT_DIR, TOYCAR_BENCH_DATA_DIR);
    engine::SceneManager::Get().LoadSceneNow("exp2");
    auto* exp = dynamic_cast<game::MS_Exp*>(game::Mgr::Scene());
    if (!exp || !exp->car_) {
      state.SkipWithError("the adventure has no car");
      return;
    }
    bench::Undress(*engine, dress, kHarbourScenery);
    bench::RemoveFinishes(*engine);
    game::Boat* boat = nullptr;
    engine->ForEachObject([&](engine::GameObject* o) {
      if (!boat) boat = o->GetComponent<game::Boat>();
    });
    if (!boat) {
      state.SkipWithError("the harbour has no boat");
      return;
    }
    const engine::Vec3 boatHome = boat->transform().position();
    engine::RenderSystem::Get().drawEveryFrame = draw;
    for (int i = 0; i < 60; ++i) engine->Frame(kFrame);  // drops onto the quay
    auto& input = engine::InputSystem::Get();
    input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 360});
    game::Car* car = exp->car_.Get();
    auto ferryHome = [&] {
      boat->transform().SetPosition(boatHome);
      if (auto* body = boat->gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetPosition({boatHome.x, boatHome.y});
      boat->left_->SetActive(false);
      boat->right_->SetActive(true);
    };
    int64_t frames = 0, laps = 0, putBack = 0, stillSince = 0;
    const float start = car->transform().position().x;
    float furthest = start, stillAt = start;
    for (auto _ : state) {
      if (frames % kLiftEvery == kLiftEvery - 20) input.InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 360});
      if (frames % kLiftEvery == 0 && frames > 0) input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 360});
      engine->Frame(kFrame);
      ++frames;
      const float x = car->transform().position().x;
      if (x > furthest) furthest = x;
      if (x > kEnd && boat->GetState() == game::Boat::State::Wait) {
        car->ResetPos();
        ferryHome();
        ++laps;
      } else if (frames - stillSince > kStuckFrames) {
        // The car has not moved for a long while: it lies where no finger gets it out (a
        // car thrown back by the rocket can land in the river behind the waiting ferry).
        // It goes back to the start, so that the figures are of driving and not of waiting.
        car->ResetPos();
        ferryHome();
        ++putBack;
      }
      if (std::fabs(car->transform().position().x - stillAt) > 1) {
        stillAt = car->transform().position().x;
        stillSince = frames;
      }
    }
    input.InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 360});
    state.counters["furthest_x"] = furthest;
    state.counters["driven_x"] = furthest - start;
    state.counters["laps"] = static_cast<double>(laps);
    state.counters["put_back"] = static_cast<double>(putBack);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.SetLabel(std::string("exp2 ") + bench::kDressNames[dress] +
                   (draw ? ", drawn 1280x720 " + engine::RenderSystem::Get().rendererName() : ", not drawn"));
    engine.reset();
  }
  engine::Resources::Reset();
}
// {dress, draw}. A drawn frame costs a hundred undrawn ones: the drawn runs get a fixed
// 40 s of play, so that their figure covers the road and not a car still on the quay.
BENCHMARK(BM_DriveHarbour)
    ->Args({bench::Dressed, 0})->Args({bench::Inert, 0})->Args({bench::Bare, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriveHarbour)
    ->Args({bench::Dressed, 1})->Args({bench::Inert, 1})->Args({bench::Bare, 1})
    ->Iterations(2400)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
