// Hits, the failure and completion timelines, the saved progress they write, and the ways out.
#include "gameplay_fixture.h"
#include "outcome_cases.h"
#include "platform/anim/animator.h"
#include "progress/progress_keys.h"

namespace kb::test {
namespace {

// Fixture for the single timelines; the saved-progress table further down builds its own GamePlay
// for each row instead.
class Outcome : public GamePlayTest {};

// Reads the Toggle's own flag, not whether the object is active. The result is used unchecked, so
// `name` must be an object that carries a Toggle.
bool isOn(GamePlay& t, const std::string& name) {
  return t.obj(name).getComponent<Toggle>()->isOn;
}

// The first hit clears Hit1, the second clears Hit2, and the third ends the level with Hit0 still
// on. OnHit is called directly, so the collision cooldown plays no part and three calls in a row
// all count.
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

// The dialog and the hidden controls are checked with no time passed; the rest is checked on both
// sides of the three-second mark, at 2.9 s and at 3.1 s.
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

// Checked just before and just after each step: 4.9 s and 5.1 s for the dialog, 7.9 s and 8.1 s
// for the slow motion. The level is completed from the start, but Level_Number goes from 1 to 2
// only together with the dialog.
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

// Two seconds run before the pause and 3.1 after it, 5.1 in all, so the dialog appears just past
// its five seconds. If the 10 paused seconds counted, it would already be up before Resume.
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

// The saved-progress table (outcome_cases.h) through a loaded level: the dialogs it shows and
// what the next load plays.
class ProgressTable : public ::testing::TestWithParam<outcome::Case> {};

TEST_P(ProgressTable, WritesTheSavedProgress) {
  const outcome::Case& c = GetParam();
  GamePlay t;
  t.store().setInt("Level_Number", c.level);
  // A 0 in the table means the key stays missing, so nothing is written for it.
  if (c.levelCompleted) t.store().setInt("Level_Completed", c.levelCompleted);
  t.load(c.level);
  t.confirmObjective();
  bool loads = false;
  for (const std::string& a : c.actions) {
    if (a == "complete") {
      t.gm().OnLevelComplete();
      // Runs past the five seconds after which progress is saved, so that the next action finds it
      // written.
      t.w.seconds(5.1);
    } else if (a == "fail") {
      t.gm().OnLevelFail();
      t.w.seconds(3.1);
    } else if (a == "reward") {
      t.gm().OnFailAndRewardComplete();
    } else if (a == "pedestrian") {
      // Scene objects are numbered from 0: level 2 has Player1 and Pedestrian1. The pedestrian
      // must die even after a completion, while the row's expected dialog stays CompleteDialog.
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
  // Every row of the shared table names a dialog; a null one could not be turned into a string
  // here.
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
  // Only Retry and Next ask for a new load. Rows that end without either leave nextLoadPlays
  // unchecked here.
  if (loads) {
    EXPECT_EQ(t.reloadedLevelNumber(), c.nextLoadPlays);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressTable, ::testing::ValuesIn(outcome::progressCases()),
                         outcome::caseName);

// Starts from stopped time and silence, 3.1 s into a failure. Menu must restore both at once,
// before the frame in which the main menu becomes the active scene.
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

// Runs the GameCompleted routine on its own, without completing level 10 first, so its three
// seconds count from this start and not from a completion.
TEST_F(Outcome, GameCompletedStopsTimeAfterThreeSeconds) {
  load(10);
  w.engine()
      .findByName("GameManager")
      ->getComponent<gameManager>()
      ->startRoutine(gm().GameCompleted());
  EXPECT_FALSE(active("Map"));
  w.seconds(2.9);
  EXPECT_EQ(timeScale(), 1);
  w.seconds(0.2);
  EXPECT_EQ(timeScale(), 0);
}

}  // namespace
}  // namespace kb::test
