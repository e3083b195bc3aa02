// Opening web and store addresses with the desktop's opener. Only http, https and the store's
// "market" scheme are let through, and the address reaches the opener as one argument of
// posix_spawnp — never through a shell — so nothing in it can run as a command.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace kb {

// True for "http://...", "https://..." and "market://..." (scheme case-insensitive) with
// something after the "//", no control characters and no leading '-'.
bool urlAllowed(const std::string& url);

class SystemUrlOpener {
 public:
  explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~SystemUrlOpener();
  SystemUrlOpener(const SystemUrlOpener&) = delete;
  SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

  // Starts `program url` and returns without waiting; false when the address is refused or
  // the process cannot start. Finished children are reaped here and in reap().
  bool open(const std::string& url);
  // Collects children that have exited, without blocking; call once a frame or so.
  void reap();
  std::size_t running() const { return children_.size(); }

 private:
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace kb
