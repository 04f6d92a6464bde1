// Headless drawing costs: a busy frame drawn and read back, a full-screen painted
// texture update and block updates of it. Frames of the game's own scenes, drawn and
// finished, are measured in bench/game/frame_bench.cpp.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 3.6 units above the centre of a 720-px screen: 100 px a unit, art drawn at its own size.
engine::Camera* AddCamera() {
  engine::GameObject* o = engine::GameObject::Create("Main Camera");
  o->transform().SetPosition({0, 0, -10});
  auto* camera = o->AddComponent<engine::Camera>();
  camera->orthographicSize = 3.6f;
  return camera;
}

// 500 half-transparent 96-px sprites spread over a 1280x720 screen.
void AddSprites(int count, bool rotated, engine::FilterMode filter = engine::FilterMode::Bilinear) {
  auto texture = std::make_shared<engine::Texture>(96, 96, false);
  texture->filterMode = filter;
  for (auto& p : texture->pixels()) p = {255, 128, 64, 160};
  auto sprite = engine::Sprite::Create(texture, {0, 0, 96, 96});
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = engine::GameObject::Create("Sprite");
    o->transform().SetPosition({-5.9f + (i * 37 % 118) / 10.0f, -3.1f + (i * 53 % 62) / 10.0f, 0});
    if (rotated) o->transform().SetEulerAngles({0, 0, i * 7.0f});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = i % 5;
  }
}

void BM_HeadlessFrame500SpritesReadBack(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  engine::Engine engine;
  AddCamera();
  AddSprites(500, state.range(0) != 0, state.range(1) ? engine::FilterMode::Bilinear : engine::FilterMode::Point);
  auto& render = engine::RenderSystem::Get();
  engine::Image frame;  // kept, as a recorder keeps its frame buffer
  for (auto _ : state) {
    render.RequestCapture();
    engine.Frame(kFrame);
    if (!render.TakeCapture(frame)) state.SkipWithError("no frame was read back");
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.SetLabel(render.rendererName() + (state.range(0) ? ", rotated" : "") +
                 (state.range(1) ? ", bilinear" : ", point"));
}
// {rotated, bilinear}
BENCHMARK(BM_HeadlessFrame500SpritesReadBack)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// A 2048 x 1024 texture on screen whose GPU copy exists, as a painted body's is.
std::shared_ptr<engine::Texture> ShownStreamingTexture() {
  AddCamera();
  auto texture = std::make_shared<engine::Texture>(2048, 1024);
  engine::GameObject* o = engine::GameObject::Create("Canvas");
  o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(texture, {0, 0, 2048, 1024});
  engine::RenderSystem::Get().RequestCapture();
  engine::Engine::Current().Frame(kFrame);  // makes the GPU copy
  return texture;
}

void BM_StreamingTextureUpdate2048x1024(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  engine::Engine engine;
  auto texture = ShownStreamingTexture();
  auto& render = engine::RenderSystem::Get();
  uint8_t shade = 0;
  for (auto _ : state) {
    texture->pixels()[(shade * 4099) % texture->pixels().size()] = {shade, shade, shade, 255};
    ++shade;
    texture->Apply();
  }
  state.SetBytesProcessed(state.iterations() * 2048 * 1024 * 4);
  state.SetLabel(render.rendererName());
}
BENCHMARK(BM_StreamingTextureUpdate2048x1024)->Unit(benchmark::kMillisecond);

// A block of the same texture, as painting sends each frame: {block width, height}.
void BM_StreamingTextureBlockUpdate2048x1024(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  engine::Engine engine;
  auto texture = ShownStreamingTexture();
  auto& render = engine::RenderSystem::Get();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int i = 0;
  for (auto _ : state) {
    const int x = (i * 97) % (2048 - w + 1), y = (i * 31) % (1024 - h + 1);
    ++i;
    texture->SetPixel32(x, y, {static_cast<uint8_t>(i), 0, 0, 255});
    texture->Apply(x, y, w, h);
  }
  state.SetBytesProcessed(state.iterations() * w * h * 4);
  state.SetLabel(render.rendererName());
}
BENCHMARK(BM_StreamingTextureBlockUpdate2048x1024)->Args({256, 128})->Args({2048, 64})->Unit(benchmark::kMicrosecond);


}  // namespace
