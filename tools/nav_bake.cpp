// Bakes the navigation meshes of the ten levels into assets/scenes/nav/, so that a level with
// walking characters loads its mesh at start instead of building it (the build is most of a
// level's start-up). Each level is played headless for a couple of seconds, as the game plays
// it, and every mesh built meanwhile is written. Old bakes are removed first.
//
//   build/kerbside_nav_bake [SCENE_DIR]      (default: the game's assets/scenes)
//
// Run it after changing the scenes (tools/scenes/make_scenes.py); `kerbside validate` warns of a
// bake whose scene files have changed since.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/systems.h"
#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_system.h"
#include "platform/scenefile/scene_file.h"
#include "platform/settings/settings.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path scenes = argc > 1 ? fs::path(argv[1]) : kb::assetDirectory() / "scenes";
  const fs::path out = scenes / "nav";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(out, ec))
    if (e.path().extension() == ".nav") fs::remove(e.path(), ec);
  int baked = 0, failed = 0;
  for (int level = 1; level <= 10; ++level) {
    kb::Engine engine;
    engine.log().setEcho(false);
    kb::installSystems(engine, kb::SystemsSetup{kb::assetDirectory()});
    kb::useSceneDirectory(engine, scenes);
    const std::string n = std::to_string(level);
    auto& nav = engine.service<kb::NavSystem>();
    nav.bakeInto(out, scenes,
                 {"GamePlay.json", "levels/Level" + n + ".json", "levels/Place" + n + ".json"});
    kb::settingsOf(engine).setInt("Level_Number", level);
    if (!engine.loadSceneNow("GamePlay")) {
      std::cerr << "level " << n << ": GamePlay does not load\n";
      ++failed;
      continue;
    }
    engine.runFrames(2);
    if (kb::gameManager* gm = kb::gameManager::instance(engine).get()) gm->OK_Objective();
    engine.runFrames(120);
    for (const kb::LogEntry& e : engine.log().entries()) {
      if (e.level == kb::LogLevel::Error) {
        std::cerr << "level " << n << ": " << e.text << "\n";
        ++failed;
      } else if (e.text.rfind("Navigation mesh baked into ", 0) == 0) {
        std::cout << "level " << n << ": " << e.text.substr(27) << "\n";
        ++baked;
      }
    }
  }
  std::cout << baked << " navigation meshes baked into " << out.string() << "\n";
  return failed ? 1 : 0;
}
