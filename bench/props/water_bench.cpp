// One physics step of a long river: the game's water template built 2,001 nodes wide
// (200 units) with the bake's own code, three floating crates in it, and the camera in the
// middle of the river, at its end, or far away. A step is the water's own work: the window,
// the idle wave, the wave law with its 8 spreading passes, the hand-over of the vertices to
// the mesh, the edge buffer and the buoyancy of the three crates (forces handed to the
// physics bodies, not the physics world step that applies them, which any body costs).
//
// "whole surface" is the fair baseline the window is measured against: the same step with
// a window as wide as the river, as a body without the window would simulate it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/content/instantiate.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/props/floating_object.h"
#include "game/props/water.h"
#include "game/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

enum Where { kMiddle = 0, kEnd = 1, kAway = 2, kWholeSurface = 3 };

void BM_WaterStep(benchmark::State& state) {
  const auto where = static_cast<Where>(state.range(0));
  game::RegisterComponents();
  engine::Content::RegisterTemplateKind();
  engine::Log::SetEcho(false);
  {
    auto engine = std::make_unique<engine::Engine>();
    engine->headless = true;
    engine::Resources::SetRoot(TOYCAR_CONTENT_DIR);
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Props/Water");
    if (!prefab) {
      state.SkipWithError("no water template in the built content");
      return;
    }
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    const float cameraX[] = {0, 100, 5000, 0};
    camera->transform().SetLocalPosition({cameraX[where], 0, -10});

    engine::GameObject* river = engine::Instantiate(*prefab);
    auto* water = river->GetComponent<game::Water>();
    water->size_ = {200, 3};
    water->edgeCount_ = 2000;
    if (where == kWholeSurface) water->maxActiveNodes_ = 2001 * 2;
    water->CreateWater();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* crate = engine::GameObject::Create("Crate");
      crate->transform().SetLocalPosition({-2.0f + 2.0f * static_cast<float>(i), 1.2f, 0});
      crate->AddComponent<engine::Rigidbody2D>();
      crate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
      auto* floating = crate->AddComponent<game::FloatingObject>();
      floating->size_ = {1, 1};
      floating->density_ = 1.5f;
    }
    for (int i = 0; i < 30; ++i) engine->Frame(kFrame);  // the crates fall in and are listed
    if (water->m_Rigidbodies.size() != 3 || water->m_Inert) {
      state.SkipWithError("the crates are not floating");
      return;
    }
    water->Splash(0, {0, -20});
    for (auto _ : state) {
      water->FixedUpdate();
      benchmark::DoNotOptimize(water->m_Mesh->vertices.data());
    }
    state.counters["window_nodes"] = water->m_NodeTo - water->m_NodeFrom;
    const char* labels[] = {"camera mid-river", "camera at the river's end", "camera away", "whole surface"};
    state.SetLabel(labels[where]);
    engine.reset();
  }
  engine::Resources::Reset();
}
BENCHMARK(BM_WaterStep)->Arg(kMiddle)->Arg(kEnd)->Arg(kAway)->Arg(kWholeSurface)->Unit(benchmark::kMicrosecond);

}  // namespace
