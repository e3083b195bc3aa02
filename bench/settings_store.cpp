// Cost per call of the saved-settings store, on a real file (each write is a committed
// transaction) and in memory for comparison.
#include "platform/settings/settings_store.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

// Owns a fresh temporary directory for one benchmark run and deletes it with its contents on
// destruction. Each benchmark declares it before its store, so the store is destroyed first and
// the directory is removed last.
class ScratchDir {
 public:
  ScratchDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a mutable string rather than a
    // literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "kb-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // A copy would remove the same directory a second time, possibly while the other owner still
  // uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    // With an error_code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_SetIntFile(benchmark::State& state) {
  ScratchDir dir;
  auto store = kb::SettingsStore::open(dir.path(), nullptr);
  std::int32_t value = 0;
  // The value rises on each pass (1, 2, 3), so no write repeats the one before.
  for (auto _ : state) store->setInt("Cash", ++value);
}
BENCHMARK(BM_SetIntFile);

void BM_SetFloatFile(benchmark::State& state) {
  // A volume slider being dragged writes like this every frame.
  ScratchDir dir;
  auto store = kb::SettingsStore::open(dir.path(), nullptr);
  float value = 0.0f;
  for (auto _ : state) store->setFloat("G_Music", value += 0.001f);
}
BENCHMARK(BM_SetFloatFile);

void BM_GetIntFile(benchmark::State& state) {
  ScratchDir dir;
  auto store = kb::SettingsStore::open(dir.path(), nullptr);
  for (int i = 0; i < 64; ++i) store->setInt("BuyItem_" + std::to_string(i), 1);
  // Built before the loop so that the timing covers the lookup and not the making of the string.
  const std::string key = "BuyItem_17";
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_GetIntFile);

void BM_GetIntMissingFile(benchmark::State& state) {
  ScratchDir dir;
  auto store = kb::SettingsStore::open(dir.path(), nullptr);
  // Nothing is written to the fresh directory, so this times a lookup that finds no entry.
  const std::string key = "SceneNumber";
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_GetIntMissingFile);

void BM_SetIntMemory(benchmark::State& state) {
  kb::SettingsStore store;
  std::int32_t value = 0;
  for (auto _ : state) store.setInt("Cash", ++value);
}
BENCHMARK(BM_SetIntMemory);

void BM_GetIntMemory(benchmark::State& state) {
  kb::SettingsStore store;
  store.setInt("Cash", 5);
  const std::string key = "Cash";
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt(key));
}
BENCHMARK(BM_GetIntMemory);

void BM_OpenExisting(benchmark::State& state) {
  // Start-up cost, including the integrity check.
  ScratchDir dir;
  {
    // The inner scope destroys this store before timing starts, so the loop reopens 64 saved
    // entries with no other store open.
    auto store = kb::SettingsStore::open(dir.path(), nullptr);
    for (int i = 0; i < 64; ++i) store->setInt("BuyItem_" + std::to_string(i), 1);
  }
  // The result is a temporary that dies at the end of the statement, so each pass times opening
  // and destruction together.
  for (auto _ : state) benchmark::DoNotOptimize(kb::SettingsStore::open(dir.path(), nullptr));
}
BENCHMARK(BM_OpenExisting);

}  // namespace

BENCHMARK_MAIN();
