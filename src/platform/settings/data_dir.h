// Where the game keeps its files on this machine, following the XDG base directories.
#pragma once

#include <filesystem>

namespace kb {

// $XDG_DATA_HOME/kerbside when that is an absolute path, else $HOME/.local/share/kerbside,
// else ./kerbside when not even HOME is set.
std::filesystem::path defaultDataDir();

}  // namespace kb
