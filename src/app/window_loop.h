// The two ways the game runs with a window: played at the target frame rate until the window
// closes, or rendered for a while at fixed 1/60 s frames and saved as a PNG screenshot.
// A played window is a WindowedRun whose frame() the platform's loop calls: the desktop's
// paced loop (runWindowed) or the browser's animation frames.
#pragma once

#include <chrono>
#include <memory>

#include "app/app_hooks.h"
#include "app/options.h"
#include "platform/services/url_opener.h"

namespace kb {

class Engine;
class Graphics;
class SessionPlayer;
class SessionRecorder;

class WindowedRun {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens the window (prints a clear message and leaves opened() false when it cannot).
  WindowedRun(const Options& options, Engine& engine, SessionRecorder* recorder,
              SessionPlayer* player);
  ~WindowedRun();
  WindowedRun(const WindowedRun&) = delete;
  WindowedRun& operator=(const WindowedRun&) = delete;

  bool opened() const { return graphics_ != nullptr; }
  // One frame: events, the engine's step, the swap. False once the run is over (quit, the
  // frame limit, the end of a replay), without running a frame.
  bool frame();
  // When the next frame is due at the target rate (or a replay's recorded pace).
  Clock::time_point nextFrameAt() const { return nextFrame_; }

 private:
  Engine& engine_;
  SessionRecorder* recorder_;
  SessionPlayer* player_;
  std::unique_ptr<Graphics> graphics_;
  AppHooks hooks_;
  SystemUrlOpener opener_;
  long limit_ = -1;
  long frames_ = 0;
  Clock::time_point last_{}, nextFrame_{};
};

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
