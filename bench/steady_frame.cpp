// A steady gameplay frame of the real game: heap allocations over frames 300-900 of levels 1, 5
// and 10 (headless, and drawn into an offscreen window with its sounds played through the mixer
// device on SDL's dummy driver: the report says whether that device was open and playing),
// steady frames apart from those where something happened (Engine::changeCount), and the CPU
// cost of a headless frame in every level (median and p99 of frames 300-900, the busiest level
// reported).
//
// KB_ALLOC_TRACE=N prints the call stacks of the first N allocations of each counted run
// (from frame KB_ALLOC_TRACE_FROM on, when given).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/alloc_counter.h"
#include "support/goals.h"
#include "support/level_session.h"

namespace {

constexpr long kFirst = 300;
constexpr long kLast = 900;

using kb::bench::fmt;
using kb::bench::threadCpuMs;

// Allocations of a run of frames, split into steady frames and frames where something happened:
// an object was made or destroyed, a component enabled or disabled, a routine started (getting
// into the car, a dialog opening, the level ending). Those may allocate; steady frames may not.
struct FrameAllocations {
  std::uint64_t steady = 0;  // in steady frames
  int steadyFrames = 0;
  int steadyAllocating = 0;
  std::string steadyWhere;   // the first steady frames that allocated, as frame:count
  std::uint64_t events = 0;  // in frames where something happened
  int eventFrames = 0;

  void add(long frame, bool changed, std::uint64_t n) {
    if (changed) {
      ++eventFrames;
      events += n;
      return;
    }
    ++steadyFrames;
    steady += n;
    if (n > 0 && ++steadyAllocating <= 8)
      steadyWhere += " " + std::to_string(frame) + ":" + std::to_string(n);
  }
};

void BM_SteadyFrameAllocations(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool rendered = state.range(1) != 0;
  // Drawn frames play their sounds through the real mixer device as well.
  kb::LevelSession session(
      {.level = level, .autoplay = true, .rendered = rendered, .sound = rendered});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  kb::alloc::Counts counted;
  FrameAllocations all;   // every allocation of the frame
  FrameAllocations game;  // drawn frames: the game's own, outside the OpenGL driver
  kb::alloc::Counts driver;
  std::size_t mostVoices = 0;  // drawn frames: sounding at once, at a frame's end
  for (auto _ : state) {
    while (session.frames() < kFirst) session.frame();
    const char* trace = std::getenv("KB_ALLOC_TRACE");
    const char* traceFrom = std::getenv("KB_ALLOC_TRACE_FROM");
    const long traceAt = traceFrom ? std::atol(traceFrom) : kFirst;
    if (trace && traceAt <= kFirst) kb::alloc::startTracing(std::atoi(trace));
    // Drawn frames: tell the OpenGL driver's own allocations (inside GL calls) from ours.
    if (rendered) kb::alloc::startAttributing({"_dri", "libGL", "gallium", "libLLVM", "libEGL"});
    kb::alloc::Scope scope;
    while (session.frames() < kLast) {
      if (trace && traceAt > kFirst && session.frames() == traceAt)
        kb::alloc::startTracing(std::atoi(trace));
      const auto driverBefore = rendered ? kb::alloc::attributedThisThread().allocations : 0;
      const std::uint64_t changesBefore = session.engine().changeCount();
      kb::alloc::Scope frame;
      session.frame();
      const auto n = frame.counted().allocations;
      const bool changed = session.engine().changeCount() != changesBefore;
      const long at = session.frames() - 1;
      all.add(at, changed, n);
      if (rendered) {
        game.add(at, changed, n - (kb::alloc::attributedThisThread().allocations - driverBefore));
        mostVoices = std::max(mostVoices, session.voicesSounding());
      }
    }
    counted = scope.counted();
    if (rendered) {
      driver = kb::alloc::attributedThisThread();
      kb::alloc::stopAttributing();
    }
    if (trace) kb::alloc::stopTracing(stderr);
  }
  // Drawn frames are named for their sound only when it did go through the mixer device.
  const kb::LevelSession::SoundOutput sound = session.soundOutput();
  const bool mixed = sound.mixerPlaying && mostVoices > 0;
  const std::string name = "level " + std::to_string(level) +
                           (!rendered ? ", headless"
                            : mixed   ? ", rendered, sound through the mixer device"
                                      : ", rendered, NOT through the mixer device");
  if (!rendered && all.steadyAllocating > 0)  // drawn, they are the driver's
    std::fprintf(stderr, "%s: %d steady frames allocated (frame:count)%s%s\n", name.c_str(),
                 all.steadyAllocating, all.steadyWhere.c_str(),
                 all.steadyAllocating > 8 ? " ..." : "");
  const double frames = static_cast<double>(kLast - kFirst);
  state.counters["allocs_per_frame"] = static_cast<double>(counted.allocations) / frames;
  state.counters["bytes_per_frame"] = static_cast<double>(counted.bytes) / frames;
  const auto steadyFigure = [](const FrameAllocations& a) {
    return std::to_string(a.steady) + " in " + std::to_string(a.steadyFrames) + " frames";
  };
  const auto eventFigure = [](const FrameAllocations& a) {
    return std::to_string(a.events) + " in " + std::to_string(a.eventFrames) + " frames";
  };
  const std::string levelTag = ", level " + std::to_string(level);
  if (!rendered) {
    kb::bench::report("allocations in steady frames, frames 300-900, " + name, steadyFigure(all),
                      "0", all.steady == 0);
    kb::bench::report("  in frames where something happened" + levelTag, eventFigure(all),
                      "may allocate", true);
    return;
  }
  if (game.steadyAllocating > 0)
    std::fprintf(stderr, "%s: the game itself allocated in %d steady frames%s%s\n", name.c_str(),
                 game.steadyAllocating, game.steadyWhere.c_str(),
                 game.steadyAllocating > 8 ? " ..." : "");
  state.counters["driver_allocs_per_frame"] = static_cast<double>(driver.allocations) / frames;
  // The goal is the game's own code; the OpenGL driver's allocations are its own business and
  // are shown beside it, without a goal.
  kb::bench::report("allocations in steady frames, frames 300-900, " + name + ", the game's own",
                    steadyFigure(game), "0", game.steady == 0);
  kb::bench::report("  sound output" + levelTag,
                    sound.name + ", up to " + std::to_string(mostVoices) + " voices",
                    "mixer device playing", mixed);
  kb::bench::report("  in the OpenGL driver (not the game's)" + levelTag,
                    fmt("%.1f a frame", static_cast<double>(driver.allocations) / frames), "-",
                    true);
  kb::bench::report("  all of them, the driver's included" + levelTag, steadyFigure(all), "-",
                    true);
  kb::bench::report("  the game's, in frames where something happened" + levelTag,
                    eventFigure(game), "may allocate", true);
}
BENCHMARK(BM_SteadyFrameAllocations)
    ->ArgsProduct({{1, 5, 10}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

struct FrameCost {
  double median = 0, p99 = 0;
};
FrameCost gBusiest;
int gBusiestLevel = 0;

void BM_GameplayFrameHeadless(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  kb::LevelSession session({.level = level, .autoplay = true, .rendered = false});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  std::vector<double> ms;
  ms.reserve(kLast - kFirst);
  for (auto _ : state) {
    while (session.frames() < kFirst) session.frame();
    while (session.frames() < kLast) {
      const double t0 = threadCpuMs();
      session.frame();
      ms.push_back(threadCpuMs() - t0);
    }
  }
  std::sort(ms.begin(), ms.end());
  const FrameCost cost{ms[ms.size() / 2], ms[ms.size() * 99 / 100]};
  state.counters["median_ms"] = cost.median;
  state.counters["p99_ms"] = cost.p99;
  if (cost.median > gBusiest.median) {
    gBusiest = cost;
    gBusiestLevel = level;
  }
}
BENCHMARK(BM_GameplayFrameHeadless)
    ->DenseRange(1, 10)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void reportBusiestLevel() {
  if (gBusiestLevel > 0) {
    const std::string at = " (level " + std::to_string(gBusiestLevel) + ")";
    kb::bench::report("gameplay frame CPU, headless, busiest level, median" + at,
                      fmt("%.3f ms", gBusiest.median), "<= 0.17 ms", gBusiest.median <= 0.17);
    kb::bench::report("gameplay frame CPU, headless, busiest level, p99" + at,
                      fmt("%.3f ms", gBusiest.p99), "<= 0.5 ms", gBusiest.p99 <= 0.5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return kb::bench::runAndReport(argc, argv, reportBusiestLevel);
}
