// The two ways the game runs with a window: played at the target frame rate until the window
// closes, or rendered for a while at fixed 1/60 s frames and saved as a PNG screenshot.
#pragma once

#include "app/options.h"

namespace kb {

class Engine;

// Return the process exit code; both print a clear message when there is no display.
int runWindowed(const Options& options, Engine& engine);
int runScreenshot(const Options& options, Engine& engine);

// Without a display of any kind, point SDL at its offscreen driver (for screenshots).
void preferOffscreenWithoutDisplay();

}  // namespace kb
