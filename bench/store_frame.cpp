// The showroom's per-frame step (three rating bars and the camera glide) allocates nothing:
// the shared allocation counter counts the allocations of the step over many frames, beside its
// goal of 0, and the time of the step. The whole main-menu frame with the showroom open is
// counted too, for comparison (the engine's own steady frame is another piece of work).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/game_app.h"
#include "app/systems.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/settings.h"
#include "store/store_manager.h"
#include "support/alloc_counter.h"

namespace {
// The shared allocation counter (tests/support/alloc_counter.cpp) counts this thread's.
long allocationsSoFar() { return static_cast<long>(kb::alloc::thisThread().allocations); }
}  // namespace

namespace {

struct Showroom {
  std::unique_ptr<kb::Engine> engine;
  kb::StoreManager* store = nullptr;
};

Showroom openShowroom() {
  Showroom s;
  s.engine = std::make_unique<kb::Engine>();
  s.engine->log().setEcho(false);
  kb::installSystems(*s.engine, kb::SystemsSetup{kb::assetDirectory()});
  kb::useSceneDirectory(*s.engine, kb::assetDirectory() / "scenes");
  s.engine->service<kb::RenderSystem>();
  kb::settingsOf(*s.engine).setInt("Privacy", 1);
  if (!s.engine->loadSceneNow("MainMenu")) return s;
  s.engine->runFrames(2);
  kb::GameObject* panel = s.engine->findByName("MenuCanvas")->findChild("StorePanel");
  panel->setActive(true);
  s.store = panel->getComponent<kb::StoreManager>();
  s.store->Next();  // the camera is on its way and the bars are filling
  s.engine->runFrames(10);
  return s;
}

void BM_ShowroomStep(benchmark::State& state) {
  Showroom s = openShowroom();
  if (!s.store) return state.SkipWithError("the showroom does not open");
  long steps = 0;
  const long before = allocationsSoFar();
  for (auto _ : state) {
    s.store->update();
    ++steps;
  }
  const long allocations = allocationsSoFar() - before;
  state.counters["allocations_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["goal_allocations_per_step"] = 0;
  state.SetLabel("allocations over " + std::to_string(steps) +
                 " steps: " + std::to_string(allocations) + " (goal 0)");
}
BENCHMARK(BM_ShowroomStep);

void BM_MenuFrameWithShowroomOpen(benchmark::State& state) {
  Showroom s = openShowroom();
  if (!s.store) return state.SkipWithError("the showroom does not open");
  s.engine->runFrames(120);
  long frames = 0;
  const long before = allocationsSoFar();
  for (auto _ : state) {
    s.engine->step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocationsSoFar() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_MenuFrameWithShowroomOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
