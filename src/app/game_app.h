// Running the game: the engine with its backends, the first scene and the frame loop.
#pragma once
#include <ostream>

#include "app/options.h"

namespace kb {

int runGame(const Options& options);
int settingsCommand(const Options& options, std::ostream& out, std::ostream& err);
std::filesystem::path assetDirectory();
std::filesystem::path dataDirectory(const Options& options);

}  // namespace kb
