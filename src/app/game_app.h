// Running the game: the engine with its backends, the first scene and the frame loop.
#pragma once
#include <functional>
#include <ostream>

#include "app/app_hooks.h"
#include "app/options.h"

namespace kb {

class Engine;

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
