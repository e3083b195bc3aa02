// Kerbside: the program. Parses the command line and runs the game or a developer command.
// No exception leaves main: an unexpected one is reported on one line with exit code 2.
#include <csignal>
#include <exception>
#include <iostream>

#include "app/allocator_setup.h"
#include "app/browser.h"
#include "app/browser_loop.h"
#include "app/commands.h"
#include "app/game_app.h"
#include "app/options.h"
#include "app/start_trace.h"
#include "platform/checks/input_checks.h"

namespace {

int run(int argc, char** argv) {
  kb::startTrace::mark("main");
  kb::Options options;
  if (auto code = kb::parseOptions(argc, argv, options)) {
    // A page's address is not a command line to retry: after the one error line above, the
    // game starts as if the address had asked for nothing.
    if (!kb::kInBrowser || *code == 0) return *code;
    std::cerr << "kerbside: error in the page's options (above); the game starts without them\n";
    options = kb::Options{};
  }
  if (kb::kInBrowser && options.dataDir.empty()) options.dataDir = kb::browser::kDataDir;
  switch (options.command) {
    case kb::Options::Command::Validate: {
      std::vector<std::filesystem::path> files(options.files.begin(), options.files.end());
      return kb::validateCommand(files, std::cout, std::cerr);
    }
    case kb::Options::Command::Components:
      return kb::componentsCommand(std::cout);
    case kb::Options::Command::Settings:
      return kb::settingsCommand(options, std::cout, std::cerr);
    case kb::Options::Command::Play:
      break;
  }
#ifdef __EMSCRIPTEN__
  // The page goes on calling frames after main() returns; it learns the exit code at the end.
  const int started = kb::runInBrowser(options);
  if (started != kb::kStillRunning) kb::browser::runEnded(started);
  return started == kb::kStillRunning ? 0 : started;
#endif
  const int code = kb::runGame(options);
  kb::startTrace::mark("game over, tearing down");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  kb::setUpAllocator();
  // A reader that goes away (kerbside settings list | head) makes writes fail with an error
  // the writer reports, instead of ending the program with a signal.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    const int code = run(argc, argv);
    // A listing cut short (a full disk, a reader that left) is a failure, said where it can be.
    if (!(std::cout << std::flush)) {
      std::cerr << "kerbside: cannot write the output\n";
      return code ? code : 1;
    }
    return code;
  } catch (const std::exception& e) {
    std::cerr << "kerbside: unexpected error: " << kb::checks::printable(e.what(), 200) << "\n";
  } catch (...) {
    std::cerr << "kerbside: unexpected error of an unknown kind\n";
  }
  return 2;
}
