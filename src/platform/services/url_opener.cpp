#include "platform/services/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace kb {

bool urlAllowed(const std::string& url) {
  static const char* kSchemes[] = {"http://", "https://", "market://"};
  std::string lower;
  for (char c : url.substr(0, 10))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool schemeOk = false;
  for (const char* s : kSchemes) {
    const std::string scheme = s;
    if (lower.rfind(scheme, 0) == 0 && url.size() > scheme.size()) schemeOk = true;
  }
  if (!schemeOk) return false;
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

SystemUrlOpener::~SystemUrlOpener() {
  reap();
}

bool SystemUrlOpener::open(const std::string& url) {
  reap();
  if (!urlAllowed(url)) return false;
  // Everything the child needs is made here, before it exists: posix_spawn runs nothing of
  // ours between the fork and the exec (no allocation, no locks taken in the child).
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // Keep the game's terminal quiet: the opener reads nothing and prints nowhere.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The game's own files (fonts, the log, the settings database) are opened close-on-exec
  // where the game opens them; libraries may not, so the child closes whatever is left too.
#ifndef __EMSCRIPTEN__  // a browser starts no programs: the page opens addresses there
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  children_.push_back(pid);
  return true;
}

void SystemUrlOpener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || r < 0;
  });
}

}  // namespace kb
