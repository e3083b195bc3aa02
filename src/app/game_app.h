// Running the game: the engine with its backends, the first scene and the frame loop.
#pragma once
#include <functional>
#include <optional>
#include <ostream>

#include "app/app_hooks.h"
#include "app/options.h"
#include "app/session_player.h"
#include "app/session_recorder.h"
#include "platform/render/gl_driver_preload.h"

namespace kb {

class Engine;

// A run of the game from its set-up to its exit code, in the steps a platform's loop calls:
// start() before the first frame, the frames (headless, a window, a screenshot), finish().
class GameRun {
 public:
  GameRun(const Options& given, Engine& engine);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Backends, settings and the first scene; an exit code when the run ends before its frames.
  std::optional<int> start();
  // The run's exit code once its frames ended with `code`: writes the recording, reports the
  // replay, and takes the autoplay driver's outcome.
  int finish(int code);

  // After start(): the options in force (a replay's header overrides the given ones).
  const Options& options() const { return options_; }
  SessionRecorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  SessionPlayer* player() { return player_ ? &*player_ : nullptr; }

 private:
  Options options_;
  Engine& engine_;
  std::optional<GlDriverPreload> preload_;
  std::optional<SessionRecorder> recorder_;
  std::optional<SessionPlayer> player_;
};

// A scripted headless run (tests): injects the frame's input into the input service (presses on
// the interface too, so --record sees them) and returns the frame's length in seconds.
using FrameScript = std::function<float(Engine& engine, long frame)>;

int runGame(const Options& options);
// The same run on a given engine, so a caller can look at the world afterwards.
int runGame(const Options& options, Engine& engine, const FrameScript& script = {});
int settingsCommand(const Options& options, std::ostream& out, std::ostream& err);
std::filesystem::path assetDirectory();
std::filesystem::path dataDirectory(const Options& options);

}  // namespace kb
