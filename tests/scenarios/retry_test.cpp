// Instant retry in the real gameplay scene: Retry on the failure dialog and on the pause panel
// brings the level straight back with the player in the driver's seat and the objective as one
// line over play, which a tap or a few seconds clear; a level started afresh still begins on foot.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "levelplay/game_manager.h"
#include "platform/ui/text.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Retry : ::testing::Test {
  World world;
  gameManager* gm = nullptr;
  void SetUp() override { connectGameInput(world.engine()); }

  GameObject* level(int n) { return gm->AllLevelsData[n - 1].Levels.get(); }
  void press(const std::string& path) {
    GameObject* button = world.findPath(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->activeInHierarchy()) << path;
    world.frames(1);  // lay the interface out
    const auto at = world.centreOf(*button);
    ASSERT_TRUE(at.has_value()) << path;
    world.clickAt(*at);
  }
  // Frames until a new level controller plays (the one retried from is failed or paused).
  void waitForReload() {
    auto playing = [this] {
      const gameManager* now = gameManager::instance(world.engine()).get();
      return now && now->phase() == LevelPhase::Playing;
    };
    for (int i = 0; i < 600 && !playing(); ++i) world.frames(1);
    ASSERT_TRUE(playing()) << "the level was not loaded again";
    gm = gameManager::instance(world.engine()).get();
    world.frames(3);
  }
  void expectInTheDriversSeat(int n) {
    EXPECT_FALSE(level(n)->findPath("Missions/OnFoot")->activeInHierarchy());
    EXPECT_TRUE(level(n)->findPath("Missions/Driving")->activeInHierarchy());
    EXPECT_TRUE(level(n)->findPath("Missions/Driving/Car")->activeInHierarchy());
    EXPECT_EQ(gm->phase(), LevelPhase::Playing) << "no briefing to confirm";
    EXPECT_FALSE(gm->Objective_Dialouge->activeInHierarchy());
    GameObject* line = gm->ObjectiveLine.get();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy());
    EXPECT_EQ(gm->ObjectiveLineText->text.rfind("Level " + std::to_string(n) + ": ", 0), 0u)
        << gm->ObjectiveLineText->text;
    EXPECT_EQ(gm->ObjectiveLineText->text.find('\n'), std::string::npos) << "one line";
  }
};

TEST_F(Retry, FromTheFailureDialogStartsInTheDriversSeatAndATapClearsTheLine) {
  gm = startLevel(world, 1);
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(level(1)->findPath("Missions/OnFoot")->activeInHierarchy()) << "a fresh start walks";
  gm->FailLevel(FailReason::ThreeHits);
  world.seconds(0.5);
  press("GameCanvas/LevelFailedDialog/Panel/Retry");
  waitForReload();
  expectInTheDriversSeat(1);
  press("GameCanvas/ObjectiveLine");
  EXPECT_FALSE(gm->ObjectiveLine->activeInHierarchy()) << "a tap dismisses it";

  // Back to the menu and into the level again: that is a fresh start, on foot.
  gm->Menu();
  for (int i = 0; i < 600 && gameManager::instance(world.engine()); ++i) world.frames(1);
  gm = startLevel(world, 1);
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(level(1)->findPath("Missions/OnFoot")->activeInHierarchy());
  EXPECT_TRUE(gm->Objective_Dialouge->activeInHierarchy() || gm->phase() == LevelPhase::Playing);
  EXPECT_FALSE(gm->ObjectiveLine->activeInHierarchy());
}

TEST_F(Retry, FromThePausePanelOfALevelWithACutSceneSkipsItTooAndTheLineGoesByItself) {
  gm = startLevel(world, 3);
  ASSERT_NE(gm, nullptr);
  world.seconds(1.0);
  gm->Pause();
  world.frames(2);
  press("GameCanvas/PauseDialog/Panel/Retry");
  waitForReload();
  expectInTheDriversSeat(3);
  if (GameObject* cs = level(3)->findPath("Missions/CutScene"))
    EXPECT_FALSE(cs->activeInHierarchy());
  world.seconds(gm->objectiveLineSeconds + 0.5);
  EXPECT_FALSE(gm->ObjectiveLine->activeInHierarchy());
  EXPECT_EQ(world.engine().time().timeScale, 1.0f);
}

}  // namespace
