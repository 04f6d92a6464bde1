// The garage's worst case: 27 cars with 20 decorations each, saved and loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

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
