// Opening web and store addresses with the desktop's opener. Only http, https and the store's
// "market" scheme are let through, and the address reaches the opener as one argument of
// posix_spawnp — never through a shell — so nothing in it can run as a command.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace kb {

// True for "http://...", "https://..." and "market://..." (scheme case-insensitive) with
// something after the "//", no control characters and no leading '-'.
bool urlAllowed(const std::string& url);

// The opener program's stdout and stderr go to a pipe the game reads without waiting, never to
// the game's terminal. When the program has exited, `report` gets one line: failed true when
// it could not open the address (exit status, signal), with the first of its output; failed
// false, with its output, when it printed something on the way to success.
class SystemUrlOpener {
 public:
  using Report = std::function<void(bool failed, const std::string& line)>;
  explicit SystemUrlOpener(std::string program = "xdg-open", Report report = {})
      : program_(std::move(program)), report_(std::move(report)) {}
  ~SystemUrlOpener();
  SystemUrlOpener(const SystemUrlOpener&) = delete;
  SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

  void setReport(Report report) { report_ = std::move(report); }
  // Starts `program url` and returns without waiting; false when the address is refused or
  // the process cannot start. Finished children are reaped here and in reap().
  bool open(const std::string& url);
  // Reads what the children printed and collects those that have exited, without blocking;
  // call once a frame or so.
  void reap();
  std::size_t running() const;

  // Output kept per child for its report; the rest is read and dropped.
  static constexpr std::size_t kKeptOutput = 2048;

 private:
  struct Child {
    pid_t pid = -1;   // -1 once reaped
    int output = -1;  // the pipe's read end; -1 once every writer has closed it
    std::string url, printed;
    int status = 0;
  };
  void drain(Child& child);
  void finish(Child& child);

  std::string program_;
  Report report_;
  std::vector<Child> children_;
};
}  // namespace kb
