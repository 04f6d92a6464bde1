// Costs of the feedback modules per frame: particle updates and touch dispatch.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/colliders.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"

namespace {

// Builds a system holding `count` particles from one explicit Emit. The cap is set to the same
// count before that call, and both callers construct an Engine first.
engine::ParticleSystem* LiveParticles(int count) {
  auto* ps = engine::GameObject::Create("Confetti")->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->maxParticles = count;
  ps->startLifetime = 1e6f;  // nobody dies during the run
  ps->startSpeed = 2;
  ps->gravityModifier = 0.1f;
  ps->rotationSpeed = 90;
  ps->colorOverLifetime = true;
  ps->shape = engine::ParticleShape::Circle;
  ps->Emit(count);
  return ps;
}

void BM_ParticleUpdate2000(benchmark::State& state) {
  engine::Engine engine;
  engine::ParticleSystem* ps = LiveParticles(2000);
  for (auto _ : state) ps->Simulate(1.0f / 60);
  // Fewer particles would make the update look cheaper than it is, so a changed count marks the
  // run as failed instead of reporting a time.
  if (ps->particleCount() != 2000) state.SkipWithError("particles died");
}
BENCHMARK(BM_ParticleUpdate2000)->Unit(benchmark::kMicrosecond);

// Building the one batch of 2000 quads that the drawing pass sends.
void BM_ParticleBatch2000(benchmark::State& state) {
  engine::Engine engine;
  engine::ParticleSystem* ps = LiveParticles(2000);
  engine::CameraView view;
  // These are half extents: the view is 17.8 by 10 world units, close to the 1280 by 720 pixel
  // shape.
  view.halfWidth = 8.9f;
  view.halfHeight = 5;
  view.pixelWidth = 1280;
  view.pixelHeight = 720;
  for (auto _ : state) {
    // A fresh list for each iteration keeps quads from piling up across iterations; its
    // construction is part of the measured time.
    engine::DrawList list(nullptr, nullptr);  // never flushed: no renderer is needed
    ps->Submit(list, view);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ParticleBatch2000)->Unit(benchmark::kMicrosecond);

// One held finger moving over a screen of 150 UI buttons and 150 world props: the hit
// test through both cameras and the drag events, for one frame.
void BM_TouchDispatch300Colliders(benchmark::State& state) {
  engine::Engine engine;
  engine::Screen::SetSize(1280, 720);
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  engine::UIRoot* root = engine::UIRoot::Create();
  for (int i = 0; i < 150; ++i) {
    engine::GameObject* o = engine::UI::AddChild(root->gameObject(), "Button");
    // Fifteen columns and ten rows: x runs from -800 to 740 and y from -400 to 410. At 100 units
    // square, neighbours in a row are 10 apart while rows overlap by 10.
    o->transform().SetLocalPosition({-800.0f + (i % 15) * 110, -400.0f + (i / 15) * 90, 0});
    auto* s = o->AddComponent<engine::UISprite>();
    s->width = s->height = 100;
    s->SetDepth(i % 7);
    engine::UI::AddWidgetCollider(o);
  }
  for (int i = 0; i < 150; ++i) {
    engine::GameObject* o = engine::GameObject::Create("Prop");
    // The same 15 by 10 layout in world units, from (-8, -4.5) to (7.4, 3.6).
    o->transform().SetPosition({-8.0f + (i % 15) * 1.1f, -4.5f + (i / 15) * 0.9f, 0});
    o->AddComponent<engine::SpriteRenderer>()->sortingOrder = i % 5;
    o->AddComponent<engine::BoxCollider2D>();
  }
  engine.Frame(1.0f / 60);
  engine::InputSystem& input = engine::InputSystem::Get();
  engine::UISystem& ui = engine::UISystem::Get();
  // The finger goes down once, outside the timed loop, and is not lifted, so each timed Move
  // belongs to a held touch.
  input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {100, 100});
  input.BeginFrame();
  ui.BeginFrame();
  float x = 100;
  for (auto _ : state) {
    // x climbs in steps of 7 from 100 to 1101, then returns to 100. With y = 100 + 0.4x the path
    // runs from (100, 140) to about (1101, 540), inside the 1280 by 720 screen.
    x = x > 1100 ? 100 : x + 7;
    input.InjectPointer(engine::PointerEvent::Kind::Move, 0, {x, 100 + x * 0.4f});
    input.BeginFrame();
    ui.BeginFrame();
  }
}
BENCHMARK(BM_TouchDispatch300Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
