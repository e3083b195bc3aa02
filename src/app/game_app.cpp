#include "app/game_app.h"

#include <cstdio>
#include <iostream>

#include "platform/core/engine.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/data_dir.h"
#include "platform/settings/settings_command.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/sprite.h"

namespace kb {

namespace {
constexpr const char* kFirstScene = "CoreDemo";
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

int runGame(const Options& options) {
  if (!options.headless) {
    std::cerr << "kerbside: this build has no window yet; run with --headless\n";
    return 2;
  }
  Engine engine;
  useSceneDirectory(engine, assetDirectory() / "scenes");
  engine.service<AssetDirectory>().root = assetDirectory();
  // Saved settings and progress: a damaged file is set aside with one error line (in the log).
  engine.service<SettingsService>().store = std::shared_ptr<Settings>(
      SettingsStore::open(dataDirectory(options), [&engine](const std::string& line) { engine.log().error(line); }));
  const std::string first = options.scene.empty() ? kFirstScene : options.scene;
  if (!engine.loadSceneNow(first)) {
    std::cerr << "kerbside: cannot start in scene \"" << first << "\"\n";
    return 1;
  }
  long frames = 0;
  const long limit = options.frames ? *options.frames
                     : options.seconds ? static_cast<long>(*options.seconds / kHeadlessFrame + 0.5)
                                       : -1;
  while (!engine.quitRequested() && (limit < 0 || frames < limit)) {
    engine.step(kHeadlessFrame);
    ++frames;
  }
  return 0;
}

}  // namespace kb
