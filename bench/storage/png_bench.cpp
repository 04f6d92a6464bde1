// Encoding the painted body when a car is saved, decoding it for the garage wall.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/image/png.h"

namespace {

// Like a painted body: transparent around an oval body, flat paint, a few soft strokes.
engine::Image PaintedBody() {
  // The buffer starts zero-filled, so pixels the loop skips outside the oval stay fully
  // transparent.
  engine::Image image{1024, 512, std::vector<uint8_t>(1024 * 512 * 4, 0)};
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // The oval's half-axes are 480 and 220 pixels, which leaves a clear margin: on the middle
      // row, x = 32 gives dx = -1 and is the first painted pixel.
      const double dx = (x - 512) / 480.0, dy = (y - 256) / 220.0;
      if (dx * dx + dy * dy > 1) continue;
      uint8_t* p = &image.rgba[(size_t(y) * 1024 + x) * 4];
      // A stroke is a band reaching just under 18 pixels above and below a sine curve, which
      // swings 80 pixels around row 256.
      const bool stroke = std::abs(std::sin(x * 0.02) * 80 + 256 - y) < 18;
      // The shade stays between 0.6 and 1.0, so the largest product is 250 and each cast fits in a
      // byte.
      const double shade = 0.8 + 0.2 * std::cos(x * 0.005 + y * 0.01);
      p[0] = static_cast<uint8_t>((stroke ? 250 : 40) * shade);
      p[1] = static_cast<uint8_t>((stroke ? 200 : 120) * shade);
      p[2] = static_cast<uint8_t>((stroke ? 30 : 220) * shade);
      p[3] = 255;
    }
  }
  return image;
}

// The worst case: no two neighbouring pixels alike.
engine::Image Noise() {
  engine::Image image{1024, 512, std::vector<uint8_t>(1024 * 512 * 4)};
  // The fixed seed gives the same bytes on every run, which keeps timings comparable.
  std::mt19937 rng(1);
  for (auto& b : image.rgba) b = static_cast<uint8_t>(rng());
  return image;
}

void BM_PngEncodePainted1024x512(benchmark::State& state) {
  const engine::Image image = PaintedBody();
  size_t bytes = 0;
  for (auto _ : state) bytes = engine::EncodePng(image)->size();
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncodePainted1024x512)->Unit(benchmark::kMillisecond);

void BM_PngDecodePainted1024x512(benchmark::State& state) {
  // Encoding happens once, before the loop, so only decoding is timed.
  const std::vector<uint8_t> png = *engine::EncodePng(PaintedBody());
  for (auto _ : state) benchmark::DoNotOptimize(engine::DecodePng(png));
}
BENCHMARK(BM_PngDecodePainted1024x512)->Unit(benchmark::kMillisecond);

void BM_PngEncodeNoise1024x512(benchmark::State& state) {
  const engine::Image image = Noise();
  for (auto _ : state) benchmark::DoNotOptimize(engine::EncodePng(image));
}
BENCHMARK(BM_PngEncodeNoise1024x512)->Unit(benchmark::kMillisecond);

void BM_PngDecodeNoise1024x512(benchmark::State& state) {
  const std::vector<uint8_t> png = *engine::EncodePng(Noise());
  for (auto _ : state) benchmark::DoNotOptimize(engine::DecodePng(png));
}
BENCHMARK(BM_PngDecodeNoise1024x512)->Unit(benchmark::kMillisecond);

}  // namespace
