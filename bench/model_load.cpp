// What reading the committed models costs: the five cars and the humanoid parsed, converted and
// ordered for the GPU, as a level's first frame does once per run (the model cache keeps them).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/model/gltf_loader.h"
#include "support/goals.h"

namespace {

const char* kModels[] = {"cars/hatchback.glb", "cars/saloon.glb", "cars/pickup.glb",
                         "cars/sports.glb",    "cars/van.glb",    "people/humanoid.glb"};

void BM_LoadEveryModel(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::path(KERBSIDE_ASSET_DIR) / "models";
  double ms = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const char* file : kModels) {
      kb::ModelLoad load = kb::loadModelFile(dir / file);
      if (!load.model) state.SkipWithError(load.error.c_str());
      benchmark::DoNotOptimize(load.model);
    }
    ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  kb::bench::report("reading the five cars and the humanoid, once a run",
                    kb::bench::fmt("%.2f ms", ms),
                    "<= 10 ms (a fifth of the first level frame's budget)", ms <= 10.0);
}
BENCHMARK(BM_LoadEveryModel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return kb::bench::runAndReport(argc, argv);
}
