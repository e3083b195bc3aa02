// Start-up of the game as a whole process, run afresh each time: from the spawn to the first
// frame (the game's start-up trace marks it with the monotonic clock), and to the exit after
// that frame, headless in level 1 and in a window at the main menu (the offscreen driver when
// there is no display). The engine-side share — building the engine, loading the gameplay scene
// and running its first frame in this process — is measured too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

using kb::bench::fmt;

// One run of the game: wall milliseconds from the spawn to the first frame (the moment the
// game's start-up trace marks it) and to the exit; negative when the run failed.
struct Run {
  double main = -1;  // to the start of main(): loading the program and its libraries
  double firstFrame = -1;
  double exit = -1;
};

// The monotonic time on the first trace line naming `mark`; negative when there is none.
double markAt(const std::string& trace, const char* mark) {
  const auto line = trace.find(mark);
  if (line == std::string::npos) return -1;
  const auto clock = trace.find("[monotonic ", line);
  return clock == std::string::npos ? -1 : std::atof(trace.c_str() + clock + 11);
}

// The monotonic time on the trace line that marks the first frame: "first frame shown" in a
// window, "first frame built" headless.
double firstFrameAt(const std::string& trace) {
  const double shown = markAt(trace, "first frame shown");
  return shown > 0 ? shown : markAt(trace, "first frame built [");
}

Run runOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string exe = KERBSIDE_BINARY;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  if (pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  const double t0 = nowMs();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  std::string trace;
  char buf[4096];
  for (ssize_t n; rc == 0 && (n = read(err[0], buf, sizeof buf)) > 0;)
    trace.append(buf, static_cast<std::size_t>(n));
  close(err[0]);
  if (rc != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  Run run;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.exit = nowMs() - t0;
  if (const double at = firstFrameAt(trace); at > 0) run.firstFrame = at - t0;
  if (const double at = markAt(trace, " main ["); at > 0) run.main = at - t0;
  return run;
}

struct Figures {
  double main = 0, firstFrame = 0, exit = 0;
};
Figures gHeadless, gWindow;
double gInProcess = 0;

Figures medianOf(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<double> main, first, exit;
  for (auto _ : state) {
    const Run r = runOnce(args);
    if (r.exit < 0 || r.firstFrame < 0) {
      state.SkipWithError("the game did not run, or did not mark its first frame");
      return {};
    }
    main.push_back(r.main);
    first.push_back(r.firstFrame);
    exit.push_back(r.exit);
  }
  for (auto* v : {&main, &first, &exit}) std::sort(v->begin(), v->end());
  const Figures f{main[main.size() / 2], first[first.size() / 2], exit[exit.size() / 2]};
  state.counters["first_frame_ms"] = f.firstFrame;
  state.counters["exit_ms"] = f.exit;
  return f;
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

// A start-up's figure beside its goal, with where its time went below it.
void reportStart(const std::string& figure, const std::string& mode, const Figures& f,
                 double goalMs) {
  if (f.firstFrame <= 0) return;
  kb::bench::report(figure, fmt("%.1f ms", f.firstFrame), fmt("<= %.0f ms", goalMs),
                    f.firstFrame <= goalMs);
  kb::bench::report("  of it: to the start of main(), " + mode, fmt("%.1f ms", f.main), "", true);
  kb::bench::report("  (to the exit after that frame, " + mode + ")", fmt("%.1f ms", f.exit), "",
                    true);
}

void reportStarts() {
  reportStart("process start to the first level frame, headless", "headless", gHeadless, 50);
  if (gInProcess > 0)
    kb::bench::report("  of it: engine, gameplay scene, first frame (in process)",
                      fmt("%.1f ms", gInProcess), "", gInProcess <= 50);
  reportStart("process start to the first main-menu frame shown, windowed", "windowed", gWindow,
              150);
}

}  // namespace

int main(int argc, char** argv) {
  // The game marks its start-up milestones on standard error, read by runOnce.
  setenv("KERBSIDE_TRACE_START", "1", 1);
  char dir[] = "/tmp/kerbside-startup-XXXXXX";
  if (mkdtemp(dir)) gDataDir = dir;
  const int code = kb::bench::runAndReport(argc, argv, reportStarts);
  if (!gDataDir.empty()) std::system(("rm -rf " + gDataDir).c_str());
  return code;
}
