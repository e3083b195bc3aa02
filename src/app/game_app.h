// Running the game: the engine with its backends, the first scene and the frame loop.
#pragma once
#include <functional>
#include <ostream>

#include "app/app_hooks.h"
#include "app/options.h"

namespace kb {

class Engine;

// A scripted headless run (tests): injects the frame's input and returns the frame's length in
// seconds. Presses on the interface go through `pointer`, so --record sees them.
using FrameScript = std::function<float(Engine& engine, const PointerSink& pointer, long frame)>;

int runGame(const Options& options);
// The same run on a given engine, so a caller can look at the world afterwards.
int runGame(const Options& options, Engine& engine, const FrameScript& script = {});
int settingsCommand(const Options& options, std::ostream& out, std::ostream& err);
std::filesystem::path assetDirectory();
std::filesystem::path dataDirectory(const Options& options);

}  // namespace kb
