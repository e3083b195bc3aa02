// Whether this build may start threads. The web build runs from any static host, and without
// special server headers a browser gives a page no threads: work that runs on a thread on the
// desktop (the ad network's latency, sound synthesis) runs spread over the frames there.
#pragma once

namespace kb {

#ifdef __EMSCRIPTEN__
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace kb
