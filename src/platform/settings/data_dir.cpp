#include "platform/settings/data_dir.h"

#include <cstdlib>

namespace kb {

std::filesystem::path defaultDataDir() {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "kerbside";
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "kerbside";
  return "kerbside";
}

}  // namespace kb
