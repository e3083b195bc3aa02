// The two ways the game runs with a window: played at the target frame rate until the window
// closes, or rendered for a while at fixed 1/60 s frames and saved as a PNG screenshot.
#pragma once

#include "app/options.h"

namespace kb {

class Engine;
class SessionPlayer;
class SessionRecorder;

// The exit code when no window can be opened.
inline constexpr int kNoDisplay = 3;

// Return the process exit code; both print a clear message when there is no display.
// With a recorder, the player's input and frame lengths are recorded; with a player, the
// recording is played at its own pace and the live input is ignored (closing still quits).
int runWindowed(const Options& options, Engine& engine, SessionRecorder* recorder = nullptr,
                SessionPlayer* player = nullptr);
// With a replay, the frames are the recording's; otherwise --seconds or --frames of 1/60 s.
int runScreenshot(const Options& options, Engine& engine, SessionPlayer* replay = nullptr);

// Without a display of any kind, point SDL at its offscreen driver (for screenshots).
void preferOffscreenWithoutDisplay();

}  // namespace kb
