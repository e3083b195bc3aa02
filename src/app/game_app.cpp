#include "app/game_app.h"

#include <cstdio>
#include <iostream>

#include "app/app_hooks.h"
#include "app/audio_setup.h"
#include "app/window_loop.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/scenefile/scene_file.h"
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

int runHeadless(const Options& options, Engine& engine) {
  long frames = 0;
  const long limit = options.frames    ? *options.frames
                     : options.seconds ? static_cast<long>(*options.seconds / kHeadlessFrame + 0.5)
                                       : -1;
  while (!engine.quitRequested() && (limit < 0 || frames < limit)) {
    engine.step(kHeadlessFrame);
    ++frames;
  }
  return 0;
}

}  // namespace

int runGame(const Options& options) {
  const bool screenshot = !options.screenshot.empty();
  Engine engine;
  engine.service<AssetDirectory>().root = assetDirectory();
  useSceneDirectory(engine, assetDirectory() / "scenes");
  // Saved settings and progress: a damaged file is set aside with one error line (in the log).
  engine.service<SettingsService>().store = std::shared_ptr<Settings>(
      SettingsStore::open(dataDirectory(options), [&engine](const std::string& line) { engine.log().error(line); }));
  // Sound for play; screenshots and headless runs keep the same mixer on a silent device.
  installAudio(engine, !options.headless && !screenshot);
  engine.service<RenderSystem>();
  connectOverlay(engine);
  connectGameInput(engine);
  if (options.level > 0) settingsOf(engine).setInt(keys::LevelNumber, options.level);
  std::string first = options.scene.empty() ? kFirstScene : options.scene;
  if (options.scene.empty() && (options.level > 0 || options.autoplay)) first = "GamePlay";
  if (!engine.loadSceneNow(first)) {
    std::cerr << "kerbside: cannot start in scene \"" << first << "\"\n";
    return 1;
  }
  if (options.autoplay) engine.createObject("AutoPilot").addComponent<AutoPilot>();
  if (screenshot) return runScreenshot(options, engine);
  const int code = options.headless ? runHeadless(options, engine) : runWindowed(options, engine);
  if (auto* outcome = engine.findService<AutoplayOutcome>(); outcome && outcome->code >= 0) return outcome->code;
  return code;
}

}  // namespace kb
