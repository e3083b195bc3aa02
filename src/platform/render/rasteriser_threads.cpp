/*
 * Counts the processors this process may use and passes that number to the rasteriser through the
 * environment; outside Linux both functions return 0.
 */
#include "platform/render/rasteriser_threads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace kb {

int rasteriserThreadsAvailable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // A failed query reports 0, and the caller then leaves the variable unset.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  // Within the rasteriser's own limit (16 in older releases).
  return std::clamp(CPU_COUNT(&set), 1, 16);
#else
  return 0;
#endif
}

int chooseRasteriserThreads() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (const char* given = std::getenv("LP_NUM_THREADS")) return std::atoi(given);
  const int threads = rasteriserThreadsAvailable();
  // The final 0 tells setenv not to replace an existing value.
  if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
  return threads;
#else
  return 0;
#endif
}

}  // namespace kb
