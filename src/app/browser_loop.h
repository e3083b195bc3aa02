// Running the game in a browser tab (the web build's main loop).
#pragma once

#include "app/options.h"

namespace kb {

// What runInBrowser returns while the game goes on in the page's animation frames.
inline constexpr int kStillRunning = -1;

// Starts the run and hands its frames to the browser; an exit code when it cannot start.
int runInBrowser(const Options& options);

}  // namespace kb
