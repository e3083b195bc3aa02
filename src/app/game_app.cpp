#include "app/game_app.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/ad_network_setup.h"
#include "app/app_hooks.h"
#include "app/audio_setup.h"
#include "app/browser.h"
#include "app/session_player.h"
#include "app/session_recorder.h"
#include "app/start_trace.h"
#include "app/systems.h"
#include "app/waiting_settings.h"
#include "app/window_loop.h"
#include "platform/checks/input_checks.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_system.h"
#include "platform/render/gl_driver_preload.h"
#include "platform/render/render_system.h"
#include "platform/scenefile/scene_file.h"
#include "platform/services/development_view.h"
#include "platform/settings/data_dir.h"
#include "platform/settings/settings_command.h"
#include "platform/settings/settings_store.h"
#include "platform/render/sprite.h"
#include "player/auto_pilot.h"
#include "progress/progress_keys.h"

namespace kb {

namespace {
constexpr const char* kFirstScene = "Splash";
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Whether SDL will draw through X: a display is named and no other video driver is asked for.
bool x11Display() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return std::getenv("DISPLAY") && (!driver || std::string_view(driver) == "x11");
}
}  // namespace

std::filesystem::path assetDirectory() {
  if (const char* env = std::getenv("KERBSIDE_ASSETS")) return env;
  return KERBSIDE_ASSET_DIR;
}

std::filesystem::path dataDirectory(const Options& options) {
  return options.dataDir.empty() ? defaultDataDir() : options.dataDir;
}

int settingsCommand(const Options& options, std::ostream& out, std::ostream& err) {
  return runSettingsCommand(options.settingsArgs, dataDirectory(options), out, err);
}

namespace {

int runHeadless(const Options& options, Engine& engine, SessionRecorder* recorder, SessionPlayer* player,
                const FrameScript& script) {
  long frames = 0;
  const long limit = options.frames    ? *options.frames
                     : options.seconds ? static_cast<long>(*options.seconds / kHeadlessFrame + 0.5)
                                       : -1;
  while (!engine.quitRequested() && (limit < 0 || frames < limit)) {
    float dt = kHeadlessFrame;
    if (player) {
      if (player->done()) break;
      dt = player->beginFrame();
    } else if (script) {
      dt = script(engine, frames);
    }
    engine.step(dt);
    if (frames == 0) startTrace::mark("first frame built");
    if (recorder) recorder->frameDone(dt);
    ++frames;
  }
  return 0;
}

}  // namespace

int runGame(const Options& options) {
  Engine engine;
  return runGame(options, engine);
}

GameRun::GameRun(const Options& given, Engine& engine) : options_(given), engine_(engine) {}

GameRun::~GameRun() = default;

std::optional<int> GameRun::start() {
  Engine& engine = engine_;
  // A replay is read whole before anything runs; its header decides where play starts.
  std::optional<SessionRecording> replay;
  if (!options_.replay.empty()) {
    std::string error;
    replay = readSession(options_.replay, &error);
    if (!replay) {
      std::cerr << "kerbside: cannot replay " << error << "\n";
      return 2;
    }
    options_.scene = replay->header.scene;
    options_.level = replay->header.level;
    options_.autoplay = replay->header.autoplay;
  }
  const Options& options = options_;
  const bool screenshot = !options.screenshot.empty();
  installSystems(engine, SystemsSetup{assetDirectory(), adNetworkConfig(options)});
  useSceneDirectory(engine, assetDirectory() / "scenes");
  // Levels whose navigation was baked (tools/nav_bake) load it instead of building it at start.
  engine.service<NavSystem>().useBakedMeshes(assetDirectory() / "scenes" / "nav");
  // The terminal shows the whole engine log in headless runs and with --verbose; otherwise
  // (screenshots too) only errors. The log file in the data directory has every line but the
  // debug ones, which --verbose adds to both.
  engine.log().setEchoErrorsOnly(!(options.headless || options.verbose));
  engine.log().setVerbose(options.verbose);
  // Saved settings and progress: a damaged file is set aside with one error line (in the log).
  auto store = SettingsStore::open(dataDirectory(options),
                                   [&engine](const std::string& line) { engine.log().error(line); });
  const bool persistent = store->isPersistent();
  // In the browser every committed write is flushed to IndexedDB.
  if (kInBrowser) store->onCommitted(browser::syncSaves);
  std::shared_ptr<SettingsStore> shared = std::move(store);
  engine.service<SettingsService>().store = shared;
  retryWaitingSettings(engine, shared);
  startTrace::mark("settings opened");
  // The page's console has the log already; a file would only fill the browser's storage.
  if (persistent && !kInBrowser)
    engine.log().openFile(dataDirectory(options) / "kerbside.log", logStartLine(options));
  // Sound for play; screenshots and headless runs keep the same mixer on a silent device.
  installAudio(engine, !options.headless && !screenshot);
  startTrace::mark("audio installed");
  connectAdNetwork(engine);
  engine.service<DevelopmentView>().gizmos = options.gizmos;
  connectOverlay(engine);
  connectGameInput(engine);
  if (options.level > 0) settingsOf(engine).setInt(keys::LevelNumber, options.level);
  // The GL driver loads on a worker while the first scene is built. It starts only now: while
  // it loads, starting a thread or looking up a symbol waits for it, and the sound and the ad
  // network have started theirs.
  if (!options.headless && !kInBrowser) preload_.emplace(x11Display());
  std::string first = options.scene.empty() ? kFirstScene : options.scene;
  if (options.scene.empty() && (options.level > 0 || options.autoplay)) first = "GamePlay";
  if (!engine.loadSceneNow(first)) {
    // In a page the address named the scene: after the log's error line, the game goes on from
    // its first scene.
    const bool fallBack = kInBrowser && first != kFirstScene;
    if (fallBack)
      std::cout << "kerbside: starting from the first scene instead of " << checks::quoted(first) << "\n";
    else
      std::cerr << "kerbside: cannot start in scene " << checks::quoted(first) << "\n";
    if (!fallBack || !engine.loadSceneNow(kFirstScene)) return 1;
  }
  startTrace::mark("first scene loaded");
  if (options.autoplay) engine.createObject("AutoPilot").addComponent<AutoPilot>();
  if (!options.record.empty())
    recorder_.emplace(engine, SessionHeader{first, settingsOf(engine).getInt(keys::LevelNumber), options.autoplay});
  // Headless, a replay draws at its recorded size; in a window, at the window's.
  if (replay) player_.emplace(engine, std::move(*replay), options.headless && !screenshot);
  return std::nullopt;
}

int GameRun::finish(int code) {
  SessionPlayer* play = player();
  SessionRecorder* rec = recorder();
  if (play) {
    std::cout << "kerbside: replayed " << play->frame() << " of " << play->session().frameLengths.size()
              << " frames from " << options_.replay << "\n";
  }
  if (rec && code != kNoDisplay) {
    const long frames = rec->frames();
    if (std::string why; !writeSession(options_.record, rec->finish(), &why)) {
      std::cerr << "kerbside: cannot write the recording " << options_.record << ": " << why << "\n";
      return 1;
    }
    std::cout << "kerbside: recorded " << frames << " frames into " << options_.record << "\n";
  }
  return options_.autoplay ? autoplayExitCode(engine_, code) : code;
}

int runGame(const Options& given, Engine& engine, const FrameScript& script) {
  GameRun run(given, engine);
  if (auto code = run.start()) return *code;
  const Options& options = run.options();
  if (!options.screenshot.empty()) return runScreenshot(options, engine, run.player());
  const int code = options.headless ? runHeadless(options, engine, run.recorder(), run.player(), script)
                                    : runWindowed(options, engine, run.recorder(), run.player());
  return run.finish(code);
}

}  // namespace kb
