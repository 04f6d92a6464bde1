// Painting costs on a large 1024x512 car body: one pencil stamp, a line of stamps (goal:
// a 1,000-px line in 40 us), the per-frame upload into the drawn texture, and a whole
// 200-stamp stroke against a fair naive painter (goal: 20 times faster) that writes every
// stamp through the texture's per-pixel calls and uploads the texture once at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/paint/paint_canvas.h"
#include "game/paint/paint_line.h"

namespace {

constexpr int kWidth = 1024, kHeight = 512;
constexpr engine::Color32 kRed{255, 0, 0, 255};

// A body with a transparent outline strip on every side, as car pictures have.
std::shared_ptr<engine::Texture> BodyTexture() {
  auto t = std::make_shared<engine::Texture>(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool outside = x < 8 || y < 8 || x >= kWidth - 8 || y >= kHeight - 8;
      t->SetPixel32(x, y, outside ? engine::Color32{0, 0, 0, 0} : engine::Color32{200, 200, 200, 255});
    }
  return t;
}

// The texture on screen, drawn once so that its GPU copy exists (a streaming texture).
struct DrawnBody {
  DrawnBody() {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 3.6f;
    engine::GameObject* o = engine::GameObject::Create("Body");
    o->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::Create(texture, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    engine::GameObject* other = engine::GameObject::Create("Other Body");  // for the naive painter
    other->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::Create(second, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    auto& render = engine::RenderSystem::Get();
    render.RequestCapture();
    engine.Frame(1.0f / 60.0f);
    engine::Image frame;
    render.TakeCapture(frame);
    rendererName = render.rendererName();
  }
  engine::Engine engine;
  std::shared_ptr<engine::Texture> texture = BodyTexture();
  std::shared_ptr<engine::Texture> second = BodyTexture();
  std::string rendererName;
};

void BM_PencilStamp(benchmark::State& state) {
  auto texture = BodyTexture();
  game::PaintCanvas canvas;
  canvas.PaintOn(texture);
  canvas.MakeRoundBrush(5, kRed);
  int i = 0;
  for (auto _ : state) {
    canvas.Stamp(20 + (i * 37) % (kWidth - 40), 20 + (i * 11) % (kHeight - 40));
    ++i;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PencilStamp);

// {rise over the 1,000 pixels}
void BM_LineOfStamps1000px(benchmark::State& state) {
  auto texture = BodyTexture();
  game::PaintCanvas canvas;
  canvas.PaintOn(texture);
  canvas.MakeRoundBrush(5, kRed);
  int stamps = 0;
  int row = 0;
  for (auto _ : state) {
    const float y = 20.0f + static_cast<float>(row++ % 300);
    // 1,000 pixels along the path: a stamp on every third, as for the default brush size.
    game::PaintLine({12, y}, {1011, y + static_cast<float>(state.range(0))}, 5, [&](int x, int py) {
      canvas.Stamp(x, py);
      ++stamps;
    });
    benchmark::ClobberMemory();
  }
  state.counters["stamps/line"] = static_cast<double>(stamps) / static_cast<double>(state.iterations());
  state.SetLabel("goal: median <= 40 us");
}
BENCHMARK(BM_LineOfStamps1000px)
    ->Arg(0)
    ->Arg(60)
    ->Arg(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);  // goal: median <= 40 us

// One frame's upload after a frame of painting (a move of the finger: a few stamps), and
// the worst case, stamps in opposite corners, which makes the whole texture dirty.
void BM_FrameUpload(benchmark::State& state) {
  DrawnBody drawn;
  game::PaintCanvas canvas;
  canvas.PaintOn(drawn.texture);
  canvas.MakeRoundBrush(5, kRed);
  const bool whole = state.range(0) != 0;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (whole) {
      canvas.Stamp(12, 12);
      canvas.Stamp(kWidth - 12, kHeight - 12);
    } else {
      const int x = 40 + (i * 13) % (kWidth - 80), y = 40 + (i * 7) % (kHeight - 80);
      for (int k = 0; k < 4; ++k) canvas.Stamp(x + 3 * k, y + k);
    }
    ++i;
    state.ResumeTiming();
    canvas.Upload();
  }
  state.SetLabel(drawn.rendererName + (whole ? ", whole texture" : ", one move"));
}
BENCHMARK(BM_FrameUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Points of a 200-stamp stroke, 3 pixels apart.
int StrokeX(int k) { return 40 + 3 * k % (kWidth - 80); }
int StrokeY(int k) { return 100 + (k % 50); }

void BM_Stroke200_Painter(benchmark::State& state) {
  DrawnBody drawn;
  game::PaintCanvas canvas;
  canvas.PaintOn(drawn.texture);
  canvas.MakeRoundBrush(5, kRed);
  for (auto _ : state) {
    for (int k = 0; k < 200; ++k) canvas.Stamp(StrokeX(k), StrokeY(k));
    canvas.Upload();
  }
  state.SetLabel(drawn.rendererName);
}
BENCHMARK(BM_Stroke200_Painter)->Unit(benchmark::kMicrosecond);

// The painter's stroke in its two parts, to see which one a change moves: the 200 stamps
// alone, and the one upload of what they changed alone (the stamps between uploads are
// left out of the timing, which itself costs a little per iteration; the upload lays down
// the stroke's last stamp, which waits for it, so it holds one stamp of 200).
void BM_Stroke200_StampsOnly(benchmark::State& state) {
  auto texture = BodyTexture();
  game::PaintCanvas canvas;
  canvas.PaintOn(texture);
  canvas.MakeRoundBrush(5, kRed);
  for (auto _ : state) {
    for (int k = 0; k < 200; ++k) canvas.Stamp(StrokeX(k), StrokeY(k));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Stroke200_StampsOnly)->Unit(benchmark::kMicrosecond);

void BM_Stroke200_UploadOnly(benchmark::State& state) {
  DrawnBody drawn;
  game::PaintCanvas canvas;
  canvas.PaintOn(drawn.texture);
  canvas.MakeRoundBrush(5, kRed);
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < 200; ++k) canvas.Stamp(StrokeX(k), StrokeY(k));
    state.ResumeTiming();
    canvas.Upload();
  }
  state.SetLabel(drawn.rendererName);
}
BENCHMARK(BM_Stroke200_UploadOnly)->Unit(benchmark::kMicrosecond);

// The plain way to paint: read and write each pixel through the texture, then upload the
// texture once for the stroke. Same brush, same blend, same alpha mask. (Until this
// painter uploaded after every stamp, which made the comparison about uploads.)
void NaiveStroke(engine::Texture& t, const game::PaintCanvas& brush) {
  for (int k = 0; k < 200; ++k) {
    const int px = StrokeX(k), py = StrokeY(k);
    for (int i = 0; i < brush.m_BrushHeight; ++i)
      for (int j = 0; j < brush.m_BrushWidth; ++j) {
        const uint8_t* b = &brush.m_BrushPixels[(i * brush.m_BrushWidth + j) * 4];
        const int x = px - brush.m_BrushWidthHalf + j, y = py - brush.m_BrushHeightHalf + i;
        if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) continue;
        engine::Color p = t.GetPixel(x, y);
        if (b[3] == 0 || p.a == 0) continue;
        const float s = std::min(b[3] * 0.004f, 1.0f);
        p.r += (b[0] / 255.0f - p.r) * s;
        p.g += (b[1] / 255.0f - p.g) * s;
        p.b += (b[2] / 255.0f - p.b) * s;
        t.SetPixel(x, y, p);
      }
  }
  t.Apply();
}

void BM_Stroke200_NaiveSetPixel(benchmark::State& state) {
  DrawnBody drawn;
  game::PaintCanvas brush;
  brush.MakeRoundBrush(5, kRed);
  for (auto _ : state) NaiveStroke(*drawn.texture, brush);
  state.SetLabel(drawn.rendererName);
}
BENCHMARK(BM_Stroke200_NaiveSetPixel)->Unit(benchmark::kMicrosecond);

// Both painters on the same stroke, one after the other in every iteration, so that the
// machine's load weighs on both alike: "speedup" is the naive time over the painter's.
void BM_Stroke200_Speedup(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  DrawnBody drawn;
  game::PaintCanvas canvas;
  canvas.PaintOn(drawn.texture);
  canvas.MakeRoundBrush(5, kRed);
  double painter = 0, naive = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int k = 0; k < 200; ++k) canvas.Stamp(StrokeX(k), StrokeY(k));
    canvas.Upload();
    const auto t1 = Clock::now();
    NaiveStroke(*drawn.second, canvas);
    const auto t2 = Clock::now();
    painter += std::chrono::duration<double>(t1 - t0).count();
    naive += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["painter_us"] = 1e6 * painter / n;
  state.counters["naive_us"] = 1e6 * naive / n;
  state.counters["speedup"] = naive / painter;
  state.SetLabel("goal: speedup >= 20, " + drawn.rendererName);
}
BENCHMARK(BM_Stroke200_Speedup)->Unit(benchmark::kMicrosecond);

}  // namespace
