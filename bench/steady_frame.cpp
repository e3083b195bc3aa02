// A steady gameplay frame of the real game: heap allocations per frame over frames 300-900 of
// levels 1, 5 and 10 (headless, and drawn into an offscreen window), and the CPU cost of a
// headless frame in every level (median and p99 of frames 300-900, the busiest level reported).
//
// KB_ALLOC_TRACE=N prints the call stacks of the first N allocations of each counted run
// (from frame KB_ALLOC_TRACE_FROM on, when given).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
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

void BM_SteadyFrameAllocations(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool rendered = state.range(1) != 0;
  kb::LevelSession session({.level = level, .autoplay = true, .rendered = rendered});
  if (!session.error().empty()) return state.SkipWithError(session.error().c_str());
  kb::alloc::Counts counted;
  // The frames that allocated, with their counts: where something happened (a dialog opened,
  // the level ended) or where a steady frame still allocates.
  std::string where;
  int allocatingFrames = 0;
  kb::alloc::Counts driver;
  // Drawn frames: the frames in which the game itself (not the driver) allocated.
  std::string gameWhere;
  int gameAllocatingFrames = 0;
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
      kb::alloc::Scope frame;
      session.frame();
      if (const auto n = frame.counted().allocations; n > 0) {
        if (++allocatingFrames <= 8)
          where += " " + std::to_string(session.frames() - 1) + ":" + std::to_string(n);
        const auto ours =
            n - (rendered ? kb::alloc::attributedThisThread().allocations - driverBefore : 0);
        if (rendered && ours > 0 && ++gameAllocatingFrames <= 8)
          gameWhere += " " + std::to_string(session.frames() - 1) + ":" + std::to_string(ours);
      }
    }
    counted = scope.counted();
    if (rendered) {
      driver = kb::alloc::attributedThisThread();
      kb::alloc::stopAttributing();
    }
    if (trace) kb::alloc::stopTracing(stderr);
  }
  if (allocatingFrames > 0)
    std::fprintf(stderr, "level %d%s: %d frames allocated (frame:count)%s%s\n", level,
                 rendered ? " rendered" : "", allocatingFrames, where.c_str(),
                 allocatingFrames > 8 ? " ..." : "");
  const double frames = static_cast<double>(kLast - kFirst);
  state.counters["allocs_per_frame"] = static_cast<double>(counted.allocations) / frames;
  state.counters["bytes_per_frame"] = static_cast<double>(counted.bytes) / frames;
  kb::bench::report("allocations, frames 300-900, level " + std::to_string(level) +
                        (rendered ? ", rendered" : ", headless"),
                    std::to_string(counted.allocations) + " in " +
                        std::to_string(allocatingFrames) + " of 600 frames",
                    "0", counted.allocations == 0);
  if (rendered && gameAllocatingFrames > 0)
    std::fprintf(stderr, "level %d rendered: the game itself allocated in %d frames%s%s\n", level,
                 gameAllocatingFrames, gameWhere.c_str(), gameAllocatingFrames > 8 ? " ..." : "");
  if (rendered) {
    state.counters["driver_allocs_per_frame"] = static_cast<double>(driver.allocations) / frames;
    const auto ours = counted.allocations - driver.allocations;
    kb::bench::report(
        "  of them in the game, outside the OpenGL driver, level " + std::to_string(level),
        std::to_string(ours) + " (" + fmt("%.1f", static_cast<double>(ours) / frames) + "/frame)",
        "0", ours == 0);
    kb::bench::report("  frames in which the game allocated, level " + std::to_string(level),
                      std::to_string(gameAllocatingFrames) + " of 600", "0",
                      gameAllocatingFrames == 0);
  }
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gBusiestLevel > 0) {
    const std::string at = " (level " + std::to_string(gBusiestLevel) + ")";
    kb::bench::report("gameplay frame CPU, headless, busiest level, median" + at,
                      fmt("%.3f ms", gBusiest.median), "<= 0.17 ms", gBusiest.median <= 0.17);
    kb::bench::report("gameplay frame CPU, headless, busiest level, p99" + at,
                      fmt("%.3f ms", gBusiest.p99), "<= 0.5 ms", gBusiest.p99 <= 0.5);
  }
  kb::bench::printReport();
  return 0;
}
