// Start-up of the game as a whole process, run afresh each time: from the start of the process
// to its exit after one frame (so the figure also holds the tear-down, and is an upper bound
// for "start to first frame"), headless in level 1 and in a window at the main menu (the
// offscreen driver when there is no display). The engine-side share — building the engine,
// loading the gameplay scene and running its first frame in this process — is measured too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/goals.h"
#include "support/level_session.h"

extern char** environ;

namespace {

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// Wall milliseconds from spawning the game to its exit; negative when it failed.
double runOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string exe = KERBSIDE_BINARY;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const double t0 = nowMs();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = nowMs() - t0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double gHeadless = 0, gWindow = 0, gInProcess = 0;

double medianOf(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<double> ms;
  for (auto _ : state) {
    const double t = runOnce(args);
    if (t < 0) {
      state.SkipWithError("the game did not run");
      return 0;
    }
    ms.push_back(t);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  return ms[ms.size() / 2];
}

std::string gDataDir;

void BM_StartToFirstLevelFrameHeadless(benchmark::State& state) {
  gHeadless =
      medianOf(state, {"--headless", "--level", "1", "--frames", "1", "--data-dir", gDataDir});
}
BENCHMARK(BM_StartToFirstLevelFrameHeadless)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_StartToFirstMenuFrameWindowed(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  gWindow = medianOf(state, {"--scene", "MainMenu", "--frames", "1", "--data-dir", gDataDir});
}
BENCHMARK(BM_StartToFirstMenuFrameWindowed)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_LevelLoadAndFirstFrameInProcess(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    const double t0 = nowMs();
    kb::LevelSession session({.level = 1, .autoplay = false, .rendered = false});
    session.frame();
    ms.push_back(nowMs() - t0);
  }
  std::sort(ms.begin(), ms.end());
  gInProcess = ms[ms.size() / 2];
  state.counters["median_ms"] = gInProcess;
}
BENCHMARK(BM_LevelLoadAndFirstFrameInProcess)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/kerbside-startup-XXXXXX";
  if (mkdtemp(dir)) gDataDir = dir;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gHeadless > 0)
    kb::bench::report("process start to exit after the first level frame, headless",
                      fmt("%.1f ms", gHeadless), "<= 50 ms", gHeadless <= 50);
  if (gInProcess > 0)
    kb::bench::report("  of it: engine, gameplay scene, first frame (in process)",
                      fmt("%.1f ms", gInProcess), "", gInProcess <= 50);
  if (gWindow > 0)
    kb::bench::report("process start to exit after the first main-menu frame, windowed",
                      fmt("%.1f ms", gWindow), "<= 150 ms", gWindow <= 150);
  kb::bench::printReport();
  if (!gDataDir.empty()) std::system(("rm -rf " + gDataDir).c_str());
  return 0;
}
