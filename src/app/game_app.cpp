#include "app/game_app.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/app_hooks.h"
#include "app/ad_network_setup.h"
#include "app/audio_setup.h"
#include "app/session_player.h"
#include "app/session_recorder.h"
#include "app/start_trace.h"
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
#include "levelplay/progress_keys.h"
#include "player/auto_pilot.h"
#include "platform/ui/sprite.h"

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

int runGame(const Options& given, Engine& engine, const FrameScript& script) {
  // A replay is read whole before anything runs; its header decides where play starts.
  Options options = given;
  std::optional<SessionRecording> replay;
  if (!options.replay.empty()) {
    std::string error;
    replay = readSession(options.replay, &error);
    if (!replay) {
      std::cerr << "kerbside: cannot replay " << error << "\n";
      return 2;
    }
    options.scene = replay->header.scene;
    options.level = replay->header.level;
    options.autoplay = replay->header.autoplay;
  }
  const bool screenshot = !options.screenshot.empty();
  engine.service<AssetDirectory>().root = assetDirectory();
  useSceneDirectory(engine, assetDirectory() / "scenes");
  // Levels whose navigation was baked (tools/nav_bake) load it instead of building it at start.
  engine.service<NavSystem>().useBakedMeshes(assetDirectory() / "scenes" / "nav");
  // The terminal shows the whole engine log in headless runs and with --verbose; otherwise
  // (screenshots too) only errors. The log file in the data directory has every line but the
  // debug ones, which --verbose adds to both.
  engine.log().setEchoErrorsOnly(!(options.headless || options.verbose));
  engine.log().setVerbose(options.verbose);
  // Saved settings and progress: a damaged file is set aside with one error line (in the log).
  engine.service<SettingsService>().store = std::shared_ptr<Settings>(
      SettingsStore::open(dataDirectory(options), [&engine](const std::string& line) { engine.log().error(line); }));
  startTrace::mark("settings opened");
  if (auto* store = dynamic_cast<SettingsStore*>(engine.service<SettingsService>().store.get());
      store && store->isPersistent())
    engine.log().openFile(dataDirectory(options) / "kerbside.log", logStartLine(options));
  // Sound for play; screenshots and headless runs keep the same mixer on a silent device.
  installAudio(engine, !options.headless && !screenshot);
  startTrace::mark("audio installed");
  engine.service<RenderSystem>();
  installAdNetwork(engine, options);
  engine.service<DevelopmentView>().gizmos = options.gizmos;
  connectOverlay(engine);
  connectGameInput(engine);
  if (options.level > 0) settingsOf(engine).setInt(keys::LevelNumber, options.level);
  // The GL driver loads on a worker while the first scene is built. It starts only now: while
  // it loads, starting a thread or looking up a symbol waits for it, and the sound and the ad
  // network have started theirs.
  std::optional<GlDriverPreload> preload;
  if (!options.headless) preload.emplace(x11Display());
  std::string first = options.scene.empty() ? kFirstScene : options.scene;
  if (options.scene.empty() && (options.level > 0 || options.autoplay)) first = "GamePlay";
  if (!engine.loadSceneNow(first)) {
    std::cerr << "kerbside: cannot start in scene " << checks::quoted(first) << "\n";
    return 1;
  }
  startTrace::mark("first scene loaded");
  if (options.autoplay) engine.createObject("AutoPilot").addComponent<AutoPilot>();
  std::optional<SessionRecorder> recorder;
  if (!options.record.empty())
    recorder.emplace(engine, SessionHeader{first, settingsOf(engine).getInt(keys::LevelNumber), options.autoplay});
  std::optional<SessionPlayer> player;
  // Headless, a replay draws at its recorded size; in a window, at the window's.
  if (replay) player.emplace(engine, std::move(*replay), options.headless && !screenshot);
  SessionRecorder* rec = recorder ? &*recorder : nullptr;
  SessionPlayer* play = player ? &*player : nullptr;
  if (screenshot) return runScreenshot(options, engine, play);
  const int code = options.headless ? runHeadless(options, engine, rec, play, script)
                                    : runWindowed(options, engine, rec, play);
  if (play) {
    std::cout << "kerbside: replayed " << play->frame() << " of " << play->session().frameLengths.size()
              << " frames from " << options.replay << "\n";
  }
  if (rec && code != kNoDisplay) {
    const long frames = rec->frames();
    if (std::string why; !writeSession(options.record, rec->finish(), &why)) {
      std::cerr << "kerbside: cannot write the recording " << options.record << ": " << why << "\n";
      return 1;
    }
    std::cout << "kerbside: recorded " << frames << " frames into " << options.record << "\n";
  }
  return options.autoplay ? autoplayExitCode(engine, code) : code;
}

}  // namespace kb
