// A small gameplay scene built in code: a level controller with every designer-set reference,
// N levels each with two missions (walk to a car-entry zone, then drive to a bay and a
// completion zone), completion cut scenes, a fade animator and an ad placement recorder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "levelplay/game_manager.h"
#include "levelplay/mission_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/services/app_services.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_rect.h"
#include "support/world.h"

namespace kb::test {

struct LevelSpec {
  bool timed = false;
  float time = 0.0f;
};

struct GamePlayOptions {
  std::vector<LevelSpec> levels = std::vector<LevelSpec>(10);
  bool ads = true;
  bool emptyFailDialog = false;
  bool cutSceneMission = false;  // level 0's second mission is an in-level cut scene
};

std::string gamePlayScene(const GamePlayOptions& options);

struct GamePlay {
  World w;
  GamePlayOptions options;

  // Seeds "Level_Number" (when > 0) and loads the scene "GamePlay".
  void load(int levelNumber);
  gameManager& gm() { return *gameManager::instance(w.engine()); }
  Settings& store() { return settingsOf(w.engine()); }
  AudioSystem& audio() { return w.engine().service<AudioSystem>(); }
  AdsManager* ads() { return AdsManager::instance(w.engine()).get(); }
  GameObject& obj(const std::string& name);
  bool active(const std::string& name) { return obj(name).activeInHierarchy(); }
  // The watcher on `watcher` enters the trigger volume `zone`.
  void enter(const std::string& watcher, const std::string& zone);
  // The car enters the bay and stands in it until it counts as parked (the banner shows).
  void park(const std::string& car, const std::string& bay);
  // A contact of the watcher with the map, closing at the given speed (m/s).
  void collide(const std::string& watcher, float closingSpeed = 5.0f);
  void confirmObjective() { gm().OK_Objective(); }
  float timeScale() { return w.engine().time().timeScale; }
  // Runs the frames up to the end of the next scene load and reports the new scene's level.
  int reloadedLevelNumber();
};

class GamePlayTest : public ::testing::Test, public GamePlay {};

}  // namespace kb::test
