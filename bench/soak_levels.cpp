// Soak: one engine plays the ten levels over and over headless with the game's own driver
// (Next after each completion, Retry after a failure; after the tenth level, the first again),
// for KB_SOAK_LEVELS levels (default 20), and reports the resident memory once the first
// KB_SOAK_WARM levels (default 1) have been played and caches are warm, and at the end.
// Goal: the growth after the warm-up (end minus warm) stays within 10% of the memory after the
// warm-up, or 8 MiB where that is more. A long run (a few thousand levels, a warm-up of a round
// or two of all ten) is the one that shows a leak; the default is a quick look.
// The program exits 1 when the goal is missed or the run could not finish, 0 otherwise.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/app_hooks.h"
#include "app/audio_setup.h"
#include "app/game_app.h"
#include "app/systems.h"
#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/settings.h"
#include "player/auto_pilot.h"
#include "progress/progress_keys.h"

namespace {

bool gGoalMissed = false;

double heapInUseMiB() {
  return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double residentMiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFramesPerLevelCap = 60L * 60 * 6;  // six minutes of game time

// Steps until a gameplay scene other than `previous` runs; false when none comes.
bool waitForNewLevel(kb::Engine& engine, kb::gameManager* previous) {
  for (int i = 0; i < 60 * 30; ++i) {
    kb::gameManager* now = kb::gameManager::instance(engine).get();
    if (now && now != previous) return true;
    engine.step(kFrame);
  }
  return false;
}

void BM_SoakTenLevels(benchmark::State& state) {
  const char* env = std::getenv("KB_SOAK_LEVELS");
  const char* warmEnv = std::getenv("KB_SOAK_WARM");
  const int warm = warmEnv ? std::max(1, std::atoi(warmEnv)) : 1;
  const int levels = std::max(warm + 1, env ? std::atoi(env) : 20);
  gGoalMissed = true;  // until the run ends and meets it
  kb::Engine engine;
  engine.log().setEcho(false);
  kb::installSystems(engine, kb::SystemsSetup{kb::assetDirectory()});
  kb::useSceneDirectory(engine, kb::assetDirectory() / "scenes");
  kb::installAudio(engine, false);
  engine.service<kb::RenderSystem>();
  kb::connectOverlay(engine);
  kb::connectGameInput(engine);
  kb::settingsOf(engine).setInt(kb::keys::LevelNumber, 1);
  if (!engine.loadSceneNow("GamePlay")) return state.SkipWithError("GamePlay does not load");

  double startMiB = 0.0, startHeapMiB = 0.0;
  int completed = 0, failed = 0;
  for (auto _ : state) {
    for (int played = 0; played < levels; ++played) {
      if (played == warm) {
        startMiB = residentMiB();
        startHeapMiB = heapInUseMiB();
      }
      engine.createObject("AutoPilot").addComponent<kb::AutoPilot>();
      auto& outcome = engine.service<kb::AutoplayOutcome>();
      outcome.code = -1;
      for (long f = 0; f < kFramesPerLevelCap && outcome.code < 0; ++f) engine.step(kFrame);
      kb::gameManager* gm = kb::gameManager::instance(engine).get();
      if (!gm) return state.SkipWithError("the level controller went away");
      const int level = kb::settingsOf(engine).getInt(kb::keys::LevelNumber);
      if (outcome.code == 0) {
        ++completed;
        if (gm->LevelNumber >= 9) kb::settingsOf(engine).setInt(kb::keys::LevelNumber, 1);
        gm->Next();
      } else {
        ++failed;
        gm->Retry();
      }
      if (!waitForNewLevel(engine, gm))
        return state.SkipWithError(("no level came after level " + std::to_string(level)).c_str());
    }
  }
  const double endMiB = residentMiB();
  const double allowed = std::max(startMiB * 0.10, 8.0);
  state.counters["levels"] = levels;
  state.counters["completed"] = completed;
  state.counters["failed"] = failed;
  state.counters["rss_start_MiB"] = startMiB;
  state.counters["rss_end_MiB"] = endMiB;
  state.counters["heap_start_MiB"] = startHeapMiB;
  state.counters["heap_end_MiB"] = heapInUseMiB();
  state.counters["log_entries"] = static_cast<double>(engine.log().entries().size());
  std::printf(
      "soak: %d levels (%d completed, %d failed); memory %.1f MiB after the first %d level%s, %.1f "
      "MiB at the end (goal: growth after them at most %.1f MiB) %s\n",
      levels, completed, failed, startMiB, warm, warm == 1 ? "" : "s", endMiB, allowed,
      endMiB - startMiB <= allowed ? "ok" : "OVER");
  gGoalMissed = endMiB - startMiB > allowed;
  std::fflush(stdout);
  // For a heap profiler: end here, so what the run still holds shows as not freed.
  if (std::getenv("KB_SOAK_EXIT_AT_END")) _exit(0);
}
BENCHMARK(BM_SoakTenLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return gGoalMissed ? 1 : 0;
}
