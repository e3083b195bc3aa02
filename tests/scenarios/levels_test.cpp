// Whole levels of the real gameplay scene, headless: the game's own driver completes them and
// the saved progress is what level selection will read; failures by pedestrian, by the third
// hit and by time running out are all reachable.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "levelplay/game_manager.h"
#include "platform/input/input.h"
#include "platform/settings/settings.h"
#include "platform/vehicle/car_controller.h"
#include "player/auto_pilot.h"
#include "support/kerbside_run.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

std::string run(const std::string& args, int& code) {
  const Outcome r = runKerbside(args);
  code = r.code;
  return r.out;
}

class Autoplay : public ::testing::TestWithParam<int> {};

TEST_P(Autoplay, CompletesTheLevelAndUnlocksTheNext) {
  const int level = GetParam();
  TempDir data;
  const std::string dir = " --data-dir " + data.path().string();
  int code = 0;
  const std::string out =
      run("--headless --level " + std::to_string(level) + " --autoplay" + dir, code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("autoplay: level " + std::to_string(level) + " completed (parked in the bay"),
            std::string::npos)
      << out;
  // The last level completes the series: it stays the level to play, and nothing more unlocks.
  const bool last = level == 10;
  EXPECT_EQ(run("settings get Level_Number" + dir, code), std::to_string(last ? 10 : level + 1) + "\n");
  const std::string unlocked = run("settings get levels_0_" + std::to_string(level) + dir, code);
  if (last)
    EXPECT_NE(unlocked.find("no such key"), std::string::npos) << unlocked;
  else
    EXPECT_EQ(unlocked, "1\n");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Autoplay, ::testing::Range(1, 11));

// Every level, its tight bays and the space along the kerb too, still takes the biggest car there
// is (the van: 4.8 m by about 2.2 m), as the suite above does the smallest (the hatchback, car 0).
class AutoplayTheVan : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayTheVan, ParksItInTheBay) {
  const int level = GetParam();
  TempDir data;
  const std::string dir = " --data-dir " + data.path().string();
  int code = 0;
  run("settings set EquipedItem 4" + dir, code);
  ASSERT_EQ(code, 0);
  const std::string out =
      run("--headless --level " + std::to_string(level) + " --autoplay" + dir, code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("CarBody: driving car 4"), std::string::npos) << out;
  EXPECT_NE(out.find("autoplay: level " + std::to_string(level) + " completed (parked in the bay"),
            std::string::npos)
      << out;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayTheVan, ::testing::Range(1, 11));

// The gameplay scene in this process, for failures that need a hand on the level.
struct GamePlay : ::testing::Test {
  World world;
  gameManager* gm = nullptr;
  void start(int level) {
    gm = startLevel(world, level);
    ASSERT_NE(gm, nullptr);
  }
  GameObject* level(int n) { return gm->AllLevelsData[n - 1].Levels.get(); }
  bool failedDialogShown() { return gm->Dialogs[3]->activeInHierarchy(); }
};

TEST_F(GamePlay, StrikingAPedestrianFailsTheLevel) {
  start(1);
  GameObject* player = level(1)->findPath("Missions/OnFoot/Player");
  GameObject* ped = level(1)->findPath("Pedestrians/Pedestrian 0");
  ASSERT_TRUE(player && ped);
  ped->transform().setPosition(player->transform().position());
  world.seconds(0.5);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_TRUE(failedDialogShown());
  world.seconds(3.0);
  EXPECT_EQ(world.engine().time().timeScale, 0.0f);
}

TEST_F(GamePlay, RunningOutOfTimeFailsATimedLevel) {
  start(2);
  const float limit = gm->AllLevelsData[1].LevelsTime;
  ASSERT_GT(limit, 10.0f);
  // The level's own briefing is what the objective dialog types.
  EXPECT_NE(gm->objective_text.find("Level 2,"), std::string::npos) << gm->objective_text;
  EXPECT_NE(gm->objective_text.find(std::to_string(static_cast<int>(limit)) + " seconds"),
            std::string::npos);
  world.seconds(limit - 5.0);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_TRUE(gm->timeAlarm->activeInHierarchy());
  world.seconds(6.0);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(gm->failReason(), FailReason::TimeUp);
  EXPECT_TRUE(failedDialogShown());
}

TEST_F(GamePlay, TheThirdCountedHitFailsTheLevel) {
  start(1);
  world.engine().createObject("Pilot").addComponent<AutoPilot>();
  // Let the driver walk to the car and take it, then ram the buildings on the left.
  for (int i = 0; i < 60 * 30 && !level(1)->findPath("Missions/Driving/Car")->activeInHierarchy();
       ++i)
    world.frames(1);
  GameObject* carObj = level(1)->findPath("Missions/Driving/Car");
  ASSERT_TRUE(carObj->activeInHierarchy());
  world.engine().destroy(*world.find("Pilot"));
  world.frames(1);
  auto& input = world.engine().service<Input>();
  for (int round = 0; round < 8 && !gm->isGameOver; ++round) {
    input.injectAxis("Vertical", 1.0f);
    input.injectAxis("Horizontal", -1.0f);
    world.seconds(2.5);
    input.injectAxis("Vertical", -1.0f);
    input.injectAxis("Horizontal", 0.0f);
    world.seconds(2.5);  // backs off far enough to ram again at speed
  }
  EXPECT_EQ(gm->HitCount, 3);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_TRUE(failedDialogShown());
}

}  // namespace
