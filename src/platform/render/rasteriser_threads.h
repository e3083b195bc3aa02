// How many threads Mesa's software rasteriser draws with. Left to itself it starts one per
// processor of the machine, even where this process may use only a few of them (a CPU set, a
// container): threads that wait for cores cost wake-ups and switches for the same frame. The
// game sets LP_NUM_THREADS, before the first GL context, to the processors it may run on,
// unless the player set it.
#pragma once

namespace kb {

// The processors this process may run on, within the rasteriser's limit (0 where unknown).
int rasteriserThreadsAvailable();
// Sets LP_NUM_THREADS to that when it is not set; returns the value in force (0 where none
// applies).
int chooseRasteriserThreads();

}  // namespace kb
