#include "platform/services/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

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
  // Children still running are left to finish on their own; their output is no longer read.
  for (Child& c : children_)
    if (c.output >= 0) ::close(c.output);
}

std::size_t SystemUrlOpener::running() const {
  return static_cast<std::size_t>(
      std::count_if(children_.begin(), children_.end(), [](const Child& c) { return c.pid > 0; }));
}

bool SystemUrlOpener::open(const std::string& url) {
  reap();
  if (!urlAllowed(url)) return false;
  // The program's output goes to a pipe the game reads without waiting. Its write end is
  // blocking, the read end is not.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  // Everything the child needs is made here, before it exists: posix_spawn runs nothing of
  // ours between the fork and the exec (no allocation, no locks taken in the child).
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  // The opener reads nothing, and prints to the pipe instead of the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  // The game's own files (fonts, the log, the settings database) are opened close-on-exec
  // where the game opens them; libraries may not, so the child closes whatever is left too.
#ifndef __EMSCRIPTEN__  // a browser starts no programs: the page opens addresses there
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (failed != 0) {
    ::close(fds[0]);
    return false;
  }
  children_.push_back(Child{pid, fds[0], url, {}, 0});
  return true;
}

void SystemUrlOpener::drain(Child& child) {
  char buffer[4096];
  while (child.output >= 0) {
    const ssize_t n = ::read(child.output, buffer, sizeof buffer);
    if (n > 0) {
      const std::size_t room = kKeptOutput - std::min(kKeptOutput, child.printed.size());
      child.printed.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {  // the end: every writer (the opener, and anything it started) has closed it
      ::close(child.output);
      child.output = -1;
    }
  }
}

namespace {
// One line for the log from what the opener printed: its lines joined, trimmed.
std::string oneLine(const std::string& printed) {
  std::string line;
  for (char c : printed) {
    const bool space = c == '\n' || c == '\r' || c == '\t';
    if (std::iscntrl(static_cast<unsigned char>(c)) && !space) continue;
    if (space) c = ' ';
    if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
}  // namespace

void SystemUrlOpener::finish(Child& child) {
  if (!report_) return;
  const std::string printed = oneLine(child.printed);
  std::string why;
  if (WIFEXITED(child.status) && WEXITSTATUS(child.status) != 0)
    why = "exited with status " + std::to_string(WEXITSTATUS(child.status));
  else if (WIFSIGNALED(child.status))
    why = "was ended by signal " + std::to_string(WTERMSIG(child.status));
  if (!why.empty())
    report_(true, "cannot open \"" + child.url + "\": " + program_ + " " + why +
                      (printed.empty() ? "" : " (it said: " + printed + ")"));
  else if (!printed.empty())
    report_(false, program_ + " on \"" + child.url + "\": " + printed);
}

void SystemUrlOpener::reap() {
  for (Child& c : children_) {
    drain(c);
    if (c.pid <= 0) continue;
    const pid_t r = waitpid(c.pid, &c.status, WNOHANG);
    if (r == 0) continue;
    if (r < 0) c.status = 0;  // not ours to wait for any more: nothing to say about it
    c.pid = -1;
    drain(c);  // what it printed before it ended
    finish(c);
  }
  // A child that left a program of its own running (a browser) may hold the pipe after it
  // ended: that output is still read (and dropped) until the pipe closes.
  std::erase_if(children_, [](const Child& c) { return c.pid <= 0 && c.output < 0; });
}

}  // namespace kb
