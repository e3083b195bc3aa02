#include "app/start_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace kb::startTrace {

namespace {

double monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The process's start in the same clock (the kernel counts it in ticks since boot, and the
// monotonic clock also counts from boot).
double processStartMs() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return monotonicMs();
  // Field 22 is the start time; the fields after the name start at field 3.
  std::size_t pos = close + 2;
  for (int field = 3; field < 22 && pos != std::string::npos; ++field)
    pos = stat.find(' ', pos) + 1;
  const double ticks = std::strtod(stat.c_str() + pos, nullptr);
  return ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Trace {
  bool on = std::getenv("KERBSIDE_TRACE_START") != nullptr;
  double start = on ? processStartMs() : 0.0;
  double last = start;
};

Trace& trace() {
  static Trace t;
  return t;
}

}  // namespace

void mark(const char* what) {
  Trace& t = trace();
  if (!t.on) return;
  const double now = monotonicMs();
  // The monotonic reading lets a parent that timed the spawn compute the exact span.
  std::fprintf(stderr, "start: %7.1f ms (+%6.1f) %s [monotonic %.3f]\n", now - t.start,
               now - t.last, what, now);
  t.last = now;
}

}  // namespace kb::startTrace
