// The real gameplay scene losing focus (window switched away, app sent to the background):
// running play pauses and stays paused until the player resumes; the objective dialog and the
// outcome sequences are left alone.
#include <gtest/gtest.h>

#include <functional>

#include "levelplay/game_manager.h"
#include "platform/services/app_lifecycle.h"
#include "platform/settings/settings.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

constexpr std::size_t kPauseDialog = 0, kCompleteDialog = 1, kFailDialog = 3;

struct FocusLoss : ::testing::Test {
  World world;
  gameManager* gm = nullptr;

  void SetUp() override {
    settingsOf(world.engine()).setInt("Level_Number", 1);
    ASSERT_TRUE(world.loadScene("GamePlay"));
    world.frames(2);
    gm = gameManager::instance(world.engine()).get();
    ASSERT_NE(gm, nullptr);
  }
  void focus(bool on) { world.engine().service<AppLifecycle>().setFocused(on); }
  bool shown(std::size_t dialog) { return gm->Dialogs[dialog]->activeInHierarchy(); }
  float timeScale() { return world.engine().time().timeScale; }
  int pauses() { return world.log().count("PauseOnFocusLoss: focus lost, pausing"); }
};

TEST_F(FocusLoss, PausesRunningPlayAndOnlyThePlayerResumes) {
  gm->OK_Objective();
  world.seconds(1.0);
  ASSERT_EQ(timeScale(), 1.0f);

  focus(false);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(shown(kPauseDialog));
  EXPECT_FALSE(gm->IsGameStart);
  EXPECT_FALSE(gm->hud->activeSelf());

  focus(true);
  world.seconds(2.0);
  EXPECT_EQ(timeScale(), 0.0f) << "coming back must not resume by itself";
  EXPECT_TRUE(shown(kPauseDialog));

  // Losing focus again while paused does not pause a second time.
  focus(false);
  focus(true);
  EXPECT_EQ(pauses(), 1);

  gm->Resume();
  world.frames(2);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(shown(kPauseDialog));
  EXPECT_TRUE(gm->IsGameStart);
}

TEST_F(FocusLoss, LeavesTheObjectiveDialogAloneAndStillWorksAfterIt) {
  ASSERT_TRUE(gm->Objective_Dialouge->activeInHierarchy());
  focus(false);
  world.frames(5);
  focus(true);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(shown(kPauseDialog));
  EXPECT_TRUE(gm->Objective_Dialouge->activeInHierarchy());
  EXPECT_EQ(pauses(), 0);

  gm->OK_Objective();
  world.frames(2);
  focus(false);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(shown(kPauseDialog));
}

TEST_F(FocusLoss, LeavesTheOutcomeAloneWhileItPlaysAndAfterItStoppedTime) {
  struct Case {
    const char* name;
    std::function<void(gameManager&)> outcome;
    std::size_t dialog;
    double untilDialog;  // seconds from the outcome to its dialog
  } cases[] = {
      {"failed", [](gameManager& g) { g.OnLevelFail(); }, kFailDialog, 0.1},
      {"completed", [](gameManager& g) { g.OnLevelComplete(); }, kCompleteDialog, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gm->OK_Objective();
    world.seconds(0.5);
    c.outcome(*gm);
    world.frames(1);
    focus(false);  // while the sequence runs
    focus(true);
    EXPECT_FALSE(shown(kPauseDialog));
    world.seconds(c.untilDialog + 4.0);
    EXPECT_TRUE(shown(c.dialog));
    focus(false);  // after it
    focus(true);
    EXPECT_FALSE(shown(kPauseDialog));
    EXPECT_TRUE(shown(c.dialog));
    EXPECT_EQ(pauses(), 0);
  }
}

TEST_F(FocusLoss, IsPartOfTheGameplaySceneAndStopsListeningWithIt) {
  GameObject* gmObject = world.findAny("GameManager");
  ASSERT_NE(gmObject, nullptr);
  gm->OK_Objective();
  world.frames(1);
  gmObject->setActive(false);
  focus(false);
  EXPECT_EQ(pauses(), 0);
  focus(true);
  world.engine().destroy(*gmObject);
  world.frames(1);
  focus(false);  // a listener left behind would reach a destroyed component
  EXPECT_EQ(pauses(), 0);
}

}  // namespace
