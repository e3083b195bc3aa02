/*
 * Keeps the measured figures in one process-wide list that report() fills and printReport()
 * prints, and gives the benchmark programs a shared main and CPU clocks. The table is printed
 * after both the benchmarks and the caller's hook have run, so either can add rows.
 */
#include "support/goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace kb::bench {
namespace {
struct Row {
  std::string figure, measured, goal;
  bool met;
};
std::vector<Row>& rows() {
  static std::vector<Row> r;
  return r;
}
}  // namespace

void report(const std::string& figure, const std::string& measured, const std::string& goal,
            bool met) {
  // The exact figure text is the key, so figures for different levels or modes need different
  // wording or the later one replaces the earlier.
  for (Row& r : rows())
    if (r.figure == figure) return void(r = {figure, measured, goal, met});
  rows().push_back({figure, measured, goal, met});
}

void printReport() {
  if (rows().empty()) return;
  std::printf("\n%-64s %-22s %-18s %s\n", "figure", "measured", "goal", "");
  for (const Row& r : rows())
    std::printf("%-64s %-22s %-18s %s\n", r.figure.c_str(), r.measured.c_str(), r.goal.c_str(),
                r.goal.empty() ? ""
                : r.met        ? "met"
                               : "MISSED");
  std::fflush(stdout);
}

// The result is 0 even when a goal is missed; that shows only in the table.
int runAndReport(int argc, char** argv, const std::function<void()>& afterRuns) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (afterRuns) afterRuns();
  printReport();
  return 0;
}

std::string fmt(const char* format, double value) {
  // Text beyond 63 characters is cut off.
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

namespace {
double clockMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}
}  // namespace

double threadCpuMs() {
  return clockMs(CLOCK_THREAD_CPUTIME_ID);
}

double processCpuMs() {
  return clockMs(CLOCK_PROCESS_CPUTIME_ID);
}

}  // namespace kb::bench
