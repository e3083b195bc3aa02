// Whether this build may start threads. The web build runs from any static host, and without
// special server headers a browser gives a page no threads: work that runs on a thread on the
// desktop (the ad network's latency, sound synthesis) runs spread over the frames there.
#pragma once

#include "platform/core/build_target.h"

namespace kb {

inline constexpr bool kThreadsAvailable = !kWebBuild;

}  // namespace kb
