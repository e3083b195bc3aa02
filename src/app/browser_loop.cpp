// The game in a browser tab: the run lives on the heap, because main() returns to the page,
// and each animation frame of the page calls one WindowedRun::frame().
#include "app/browser_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#include <optional>

#include "app/browser.h"
#include "app/game_app.h"
#include "app/window_loop.h"
#include "platform/core/engine.h"

namespace kb {

namespace {

struct BrowserGame {
  explicit BrowserGame(const Options& options) : run(options, engine) {}
  Engine engine;
  GameRun run;
  std::optional<WindowedRun> frames;
};

void end(BrowserGame* game, int code) {
  emscripten_cancel_main_loop();
  const int exitCode = game->run.finish(code);
  std::unique_ptr<BrowserGame> gone(game);
  gone.reset();
  browser::runEnded(exitCode);
}

void frame(void* arg) {
  auto* game = static_cast<BrowserGame*>(arg);
  if (!game->frames->frame()) end(game, 0);
}

}  // namespace

int runInBrowser(const Options& options) {
  auto game = std::make_unique<BrowserGame>(options);
  if (auto code = game->run.start()) return *code;
  game->frames.emplace(game->run.options(), game->engine, game->run.recorder(), game->run.player());
  if (!game->frames->opened()) return kNoDisplay;
  // 0: the browser's own rate (requestAnimationFrame); false: main() returns to the page.
  emscripten_set_main_loop_arg(frame, game.release(), 0, false);
  return kStillRunning;
}

}  // namespace kb

#endif
