// The garage's worst case: 27 cars with 20 decorations each, saved and loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/image/png.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/save_package.h"
#include "tests/engine/storage/car_like_record.h"

namespace {

constexpr const char* kKey = "CarDatas";

std::filesystem::path BenchDir() {
  auto dir = std::filesystem::temp_directory_path() /
             ("toycar-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_SaveList27Cars(benchmark::State& state) {
  const auto dir = BenchDir();
  {
    engine::SavePackage package(dir);
    testrec::CarSerializer serializer;
    const auto cars = testrec::MakeCars(27, 20, 1);
    for (auto _ : state) benchmark::DoNotOptimize(package.SaveList(kKey, cars, serializer));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveList27Cars)->Unit(benchmark::kMillisecond);

void BM_LoadList27Cars(benchmark::State& state) {
  const auto dir = BenchDir();
  {
    engine::SavePackage package(dir);
    testrec::CarSerializer serializer;
    package.SaveList(kKey, testrec::MakeCars(27, 20, 1), serializer);
    for (auto _ : state) benchmark::DoNotOptimize(package.LoadList(kKey, serializer));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadList27Cars)->Unit(benchmark::kMillisecond);

// The same list without the database: the cost of our own framing alone.
void BM_EncodeDecode27Cars(benchmark::State& state) {
  testrec::CarSerializer serializer;
  const auto cars = testrec::MakeCars(27, 20, 1);
  std::string why;
  for (auto _ : state) {
    auto bytes = engine::EncodeSaveList(cars, serializer);
    benchmark::DoNotOptimize(engine::DecodeSaveList(bytes, serializer, why));
  }
}
BENCHMARK(BM_EncodeDecode27Cars)->Unit(benchmark::kMicrosecond);

}  // namespace

// A car saved the way the game saves it: the body picture (the shipped blank body of the
// first car, as a new car's is) and the list of 27 cars. Overwriting the picture in place,
// then the list, is the old order; a new picture, the list naming it, then the old picture
// removed is the order that survives a full disk at any byte. Both measured side by side.
engine::Image ShippedBody() {
  auto bytes = engine::ReadWholeFile(std::string(TOYCAR_CONTENT_DIR) + "/resources/Textures/car/body0.png", 64u << 20);
  auto image = bytes ? engine::DecodePng(*bytes) : std::nullopt;
  return image ? *image : engine::Image{640, 320, std::vector<uint8_t>(640 * 320 * 4, 200)};
}

void BM_SaveCarOverwritingItsPicture(benchmark::State& state) {
  const auto dir = BenchDir();
  {
    engine::SavePackage package(dir);
    testrec::CarSerializer serializer;
    const auto cars = testrec::MakeCars(27, 20, 1);
    const engine::Image body = ShippedBody();
    for (auto _ : state) {
      package.SavePicture("Body20260101000000.png", body);
      benchmark::DoNotOptimize(package.SaveList(kKey, cars, serializer));
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCarOverwritingItsPicture)->Unit(benchmark::kMillisecond);

void BM_SaveCarUnderANewPicture(benchmark::State& state) {
  const auto dir = BenchDir();
  {
    engine::SavePackage package(dir);
    testrec::CarSerializer serializer;
    auto cars = testrec::MakeCars(27, 20, 1);
    const engine::Image body = ShippedBody();
    const std::string names[2] = {"Body20260101000000.png", "Body20260101000001.png"};
    int next = 0;
    for (auto _ : state) {
      cars[0].bodyName = names[next];
      const std::string obsolete[] = {names[1 - next]};
      benchmark::DoNotOptimize(package.SaveListWithPicture(kKey, cars, serializer, names[next], body, obsolete));
      next = 1 - next;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCarUnderANewPicture)->Unit(benchmark::kMillisecond);
