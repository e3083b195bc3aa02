#include "platform/services/url_opener.h"

#include <fcntl.h>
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
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The child: keep the game's terminal quiet, then become the opener.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
    }
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    execvp(argv[0], argv);
    _exit(127);
  }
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
