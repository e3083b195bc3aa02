// Hits, the failure and completion timelines, the saved progress they write, and the ways out.
#include "gameplay_fixture.h"

#include "progress/progress_keys.h"
#include "platform/anim/animator.h"

namespace kb::test {
namespace {

class Outcome : public GamePlayTest {};

bool isOn(GamePlay& t, const std::string& name) {
  return t.obj(name).getComponent<Toggle>()->isOn;
}

TEST_F(Outcome, FirstAndSecondHitsSwitchOffIndicatorsAndTheThirdFails) {
  load(1);
  gm().OnHit();
  EXPECT_TRUE(isOn(*this, "Hit0"));
  EXPECT_FALSE(isOn(*this, "Hit1"));
  EXPECT_TRUE(isOn(*this, "Hit2"));
  gm().OnHit();
  EXPECT_FALSE(isOn(*this, "Hit2"));
  EXPECT_FALSE(gm().isGameOver);
  gm().OnHit();
  EXPECT_TRUE(gm().isGameOver);
  EXPECT_TRUE(isOn(*this, "Hit0"));
  EXPECT_TRUE(active("FailDialog"));
}

TEST_F(Outcome, FailureHidesControlsAtOnceAndStopsTimeAfterThreeSeconds) {
  load(1);
  confirmObjective();
  gm().OnLevelFail();
  EXPECT_TRUE(active("FailDialog"));
  EXPECT_FALSE(active("JoyStick"));
  EXPECT_FALSE(active("CarHud"));
  EXPECT_FALSE(active("Hud"));
  EXPECT_FALSE(active("Map"));
  EXPECT_TRUE(gm().isGameOver);
  w.seconds(2.9);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(audio().listenerVolume(), 1);
  EXPECT_FALSE(ads()->OnFailReward);  // no rewarded offer yet
  w.seconds(0.2);
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(audio().listenerVolume(), 0);
  EXPECT_EQ(ads()->countRequests(adLocation::LevelFail), 1);
  EXPECT_TRUE(ads()->OnFailReward);  // the rewarded offer was made
}

TEST_F(Outcome, CompletionShowsTheDialogAtFiveSecondsAndSlowsDownAtEight) {
  load(1);
  gm().OnLevelComplete();
  EXPECT_TRUE(gm().IsCompleted);
  EXPECT_FALSE(active("CarHud"));
  EXPECT_FALSE(active("Map"));
  EXPECT_TRUE(active("Hud"));
  w.seconds(4.9);
  EXPECT_FALSE(active("CompleteDialog"));
  EXPECT_EQ(store().getInt("Level_Number"), 1);
  w.seconds(0.2);
  EXPECT_TRUE(active("CompleteDialog"));
  EXPECT_FALSE(active("Hud"));
  EXPECT_TRUE(gm().isLevelCompButRetry);
  EXPECT_EQ(store().getInt("Level_Number"), 2);
  w.seconds(2.8);
  EXPECT_EQ(timeScale(), 1);
  w.seconds(0.2);
  EXPECT_EQ(timeScale(), 0.25f);
  EXPECT_EQ(audio().listenerVolume(), 0);
  EXPECT_EQ(ads()->countRequests(adLocation::LevelComplete), 1);
}

TEST_F(Outcome, PausingDuringTheCompletionHoldsItsTimeline) {
  load(1);
  gm().OnLevelComplete();
  w.seconds(2);
  gm().Pause();
  w.seconds(10);
  EXPECT_FALSE(active("CompleteDialog"));
  gm().Resume();
  w.seconds(3.1);
  EXPECT_TRUE(active("CompleteDialog"));
}

// One row per case of the saved-progress rules: the level played, what happens, and what the
// store and the next load show afterwards.
struct ProgressCase {
  const char* what;
  int level;           // "Level_Number" before the load
  int levelCompleted;  // "Level_Completed" before the load (0: not written)
  std::vector<std::string> actions;
  int expectLevelNumber;
  std::vector<std::string> unlocked;     // keys that must read 1 (unlocked, or ticked as done)
  std::vector<std::string> notUnlocked;  // keys that must be missing
  int expectLevelCompleted;
  const char* dialog;  // the outcome dialog shown
  int nextLoadPlays;   // the level the load after the last action plays (0: no load)
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class ProgressTable : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTable, WritesTheSavedProgress) {
  const ProgressCase& c = GetParam();
  GamePlay t;
  t.store().setInt("Level_Number", c.level);
  if (c.levelCompleted) t.store().setInt("Level_Completed", c.levelCompleted);
  t.load(c.level);
  t.confirmObjective();
  bool loads = false;
  for (const std::string& a : c.actions) {
    if (a == "complete") {
      t.gm().OnLevelComplete();
      t.w.seconds(5.1);
    } else if (a == "fail") {
      t.gm().OnLevelFail();
      t.w.seconds(3.1);
    } else if (a == "reward") {
      t.gm().OnFailAndRewardComplete();
    } else if (a == "pedestrian") {
      const std::string ped = "Pedestrian" + std::to_string(c.level - 1);
      t.enter("Player" + std::to_string(c.level - 1), ped);
      EXPECT_TRUE(t.obj(ped).getComponent<Animator>()->GetBool("IsDie"));
    } else if (a == "retry") {
      t.gm().Retry();
      loads = true;
    } else if (a == "next") {
      t.gm().Next();
      loads = true;
    }
  }
  const std::string dialog = c.dialog;
  EXPECT_TRUE(t.active(dialog));
  if (dialog == "FailDialog") {
    EXPECT_FALSE(t.active("CompleteDialog"));
  } else {
    EXPECT_FALSE(t.active("FailDialog"));
  }
  EXPECT_EQ(t.store().getInt("Level_Number"), c.expectLevelNumber);
  EXPECT_EQ(t.store().getInt("Level_Completed"), c.expectLevelCompleted);
  for (auto& k : c.unlocked) EXPECT_EQ(t.store().getInt(k), 1) << k;
  for (auto& k : c.notUnlocked) EXPECT_FALSE(t.store().hasKey(k)) << k;
  if (loads) {
    EXPECT_EQ(t.reloadedLevelNumber(), c.nextLoadPlays);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTable,
    ::testing::Values(
        ProgressCase{"level 1 then next", 1, 0, {"complete", "next"}, 2, {"levels_0_1", "Level_Done_0_0"}, {"levels_0_2", "Level_Done_0_1"}, 0, "CompleteDialog", 2},
        ProgressCase{"level 9 unlocks the last", 9, 0, {"complete"}, 10, {"levels_0_9"}, {"levels_0_10"}, 0, "CompleteDialog", 0},
        ProgressCase{"level 10 ends the series", 10, 0, {"complete", "next"}, 10, {"Level_Done_0_9"}, {"levels_0_10"}, 0, "GameCompleteDialog", 10},
        ProgressCase{"level 10 then retry", 10, 0, {"complete", "retry"}, 10, {}, {"levels_0_10"}, 0, "GameCompleteDialog", 10},
        ProgressCase{"retry after completion", 4, 0, {"complete", "retry"}, 4, {"levels_0_3", "levels_0_4"}, {}, 0, "CompleteDialog", 4},
        ProgressCase{"retry after failure", 4, 0, {"fail", "retry"}, 4, {}, {"levels_0_3", "levels_0_4", "Level_Done_0_3"}, 0, "FailDialog", 4},
        ProgressCase{"reward after failure", 4, 0, {"fail", "reward", "next"}, 5, {"levels_0_4"}, {"levels_0_5", "Level_Done_0_3"}, 0, "FailDialog", 5},
        ProgressCase{"reward then retry", 4, 0, {"fail", "reward", "retry"}, 4, {"levels_0_3"}, {}, 0, "FailDialog", 4},
        ProgressCase{"reward after failing level 10", 10, 0, {"fail", "reward"}, 10, {}, {"levels_0_10"}, 0, "FailDialog", 0},
        ProgressCase{"second completion", 2, 0, {"complete", "complete"}, 3, {"levels_0_2"}, {"levels_0_3"}, 0, "CompleteDialog", 0},
        ProgressCase{"pedestrian after completion", 2, 0, {"complete", "pedestrian"}, 3, {"levels_0_2"}, {}, 0, "CompleteDialog", 0},
        ProgressCase{"completion after failure is ignored", 2, 0, {"fail", "complete"}, 2, {}, {"levels_0_2", "Level_Done_0_1"}, 0, "FailDialog", 0},
        ProgressCase{"Level_Completed one above", 3, 4, {"complete"}, 5, {"levels_0_3"}, {}, 5, "CompleteDialog", 0},
        ProgressCase{"Level_Completed one above, retry", 3, 4, {"complete", "retry"}, 3, {"levels_0_3"}, {}, 4, "CompleteDialog", 3}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(Outcome, MenuRestoresTimeAndSoundAndLoadsTheMainMenu) {
  load(1);
  gm().OnLevelFail();
  w.seconds(3.1);
  gm().Menu();
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(audio().listenerVolume(), 1);
  EXPECT_EQ(ads()->requested.back(), adLocation::Loading);
  w.frames(1);
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
}

TEST_F(Outcome, GameCompletedStopsTimeAfterThreeSeconds) {
  load(10);
  w.engine().findByName("GameManager")->getComponent<gameManager>()->startRoutine(gm().GameCompleted());
  EXPECT_FALSE(active("Map"));
  w.seconds(2.9);
  EXPECT_EQ(timeScale(), 1);
  w.seconds(0.2);
  EXPECT_EQ(timeScale(), 0);
}

}  // namespace
}  // namespace kb::test
