// The level's start, its countdown with the low-time alarm, and pause and resume.
#include "gameplay_fixture.h"

namespace kb::test {
namespace {

TEST(CountdownFormat, RoundsEachFieldToTwoDigits) {
  // The third field is free to pass 59. Halves go up and smaller fractions drop: 7.5 becomes 08,
  // 90.4 becomes 90 and 0.49 becomes 00, so truncating would break the second case.
  struct Case {
    float m, s, ms;
    const char* text;
  } cases[] = {{1, 15, 0, "01:15:00"}, {0, 59, 7.5f, "00:59:08"}, {0, 0, 90.4f, "00:00:90"}, {12, 5, 0.49f, "12:05:00"}};
  for (auto& c : cases) EXPECT_EQ(gameManager::formatTime(c.m, c.s, c.ms), c.text);
}

class Countdown : public GamePlayTest {
 protected:
  void startTimed(float seconds) {
    // Set before load(), which turns the options into the scene; entry 0 belongs to level number
    // 1.
    options.levels[0] = {true, seconds};
    load(1);
    confirmObjective();
  }
  std::string shown() { return obj("TimeText").getComponent<Text>()->text; }
};

TEST_F(Countdown, StartUpShowsOnlyTheChosenLevelAndItsObjective) {
  load(3);
  // The number passed to load() counts from 1, while LevelNumber counts from 0, as do the names
  // "Level0" to "Level9".
  EXPECT_EQ(gm().LevelNumber, 2);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(active("Level" + std::to_string(i)), i == 2) << i;
  EXPECT_TRUE(active("ObjectiveDialog"));
  EXPECT_FALSE(active("PauseDialog"));
  EXPECT_FALSE(active("FailDialog"));
  EXPECT_FALSE(active("TimeUi"));
  auto* img = obj("ObjectiveImage").getComponent<Image>();
  EXPECT_EQ(img->sprite.name, "objective2");
  // The fixture makes each picture 100 + index wide, so index 2 must resize the rectangle to 102
  // by 50.
  EXPECT_EQ(obj("ObjectiveImage").getComponent<UiRect>()->sizeDelta, glm::vec2(102, 50));
  EXPECT_EQ(ads()->requested, std::vector<adLocation>{adLocation::GamePlay});
  EXPECT_EQ(w.engine().service<AppServices>().targetFrameRate(), 60);
  confirmObjective();
  EXPECT_FALSE(active("ObjectiveDialog"));
}

TEST_F(Countdown, ShowsMinutesAndSecondsOfTheRemainingTime) {
  startTimed(75.5f);
  w.frames(1);
  EXPECT_TRUE(active("TimeUi"));
  // Only "MM:SS:" is compared, because the third field changes with the frame step.
  EXPECT_EQ(shown().substr(0, 6), "01:15:");
  // One frame is added because the next step takes it off before the text is written. The 59.99
  // left must show as 59: seconds are cut down before formatTime, which would otherwise round them
  // to 60.
  gm().gameTime = 59.99f + w.frameSeconds;
  w.frames(1);
  EXPECT_EQ(shown().substr(0, 6), "00:59:");
}

TEST_F(Countdown, ThirdFieldCountsHundredthsAndWrapsAfterNinety) {
  startTimed(300);
  float highest = 0;
  bool wrapped = false;
  for (int i = 0; i < 120; ++i) {
    // The counter is read on both sides of a frame, so a drop between the two readings marks the
    // wrap.
    const float before = gm().miliseconds;
    w.frames(1);
    highest = std::max(highest, std::stof(shown().substr(6)));
    if (gm().miliseconds < before) wrapped = true;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_LE(highest, 92);
  EXPECT_GE(highest, 89);
}

TEST_F(Countdown, AlarmShowsAtTenSecondsAndTimeOutFails) {
  // After 0.4 s there are 10.1 s left and no alarm; 0.2 s more leaves 9.9 s, just under the
  // threshold.
  startTimed(10.5f);
  w.seconds(0.4);
  EXPECT_FALSE(active("Alarm"));
  w.seconds(0.2);
  EXPECT_TRUE(active("Alarm"));
  EXPECT_TRUE(gm().IsTimeLess);
  w.seconds(10);
  EXPECT_TRUE(gm().isGameOver);
  EXPECT_FALSE(active("Alarm")) << "time-out hides the alarm for good";
  EXPECT_EQ(shown(), "00:00:00");
  EXPECT_TRUE(active("FailDialog"));
}

TEST_F(Countdown, NoTimeFailsOnTheFirstStep) {
  startTimed(0);
  // Confirming the objective does not judge the time itself; the failure comes from the first
  // frame step after it.
  EXPECT_FALSE(gm().isGameOver);
  w.frames(1);
  EXPECT_TRUE(gm().isGameOver);
  EXPECT_TRUE(active("FailDialog"));
}

TEST_F(Countdown, LevelWithoutCountdownNeverShowsOrFailsByTime) {
  // The default level has timed = false and time = 0, so a controller that ignored the flag would
  // fail it at once, as in the test above.
  load(1);
  confirmObjective();
  w.seconds(120);
  EXPECT_FALSE(active("TimeUi"));
  EXPECT_FALSE(active("Alarm"));
  EXPECT_FALSE(gm().isGameOver);
}

TEST_F(Countdown, NothingRunsBeforeTheObjectiveIsConfirmed) {
  options.levels[0] = {true, 30};
  load(1);
  w.seconds(5);
  EXPECT_FALSE(active("TimeUi"));
  // The level's 30 seconds are not taken over into gameTime until the objective is confirmed.
  EXPECT_FLOAT_EQ(gm().gameTime, 0);
}

TEST_F(Countdown, PauseHoldsTimeAndSilencesUntilResume) {
  startTimed(60);
  w.seconds(2);
  gm().Pause();
  const float held = gm().gameTime;
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(audio().listenerVolume(), 0);
  EXPECT_TRUE(active("PauseDialog"));
  EXPECT_FALSE(active("Hud"));
  EXPECT_FALSE(active("Map"));
  w.seconds(5);
  EXPECT_FLOAT_EQ(gm().gameTime, held);
  gm().Resume();
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(audio().listenerVolume(), 1);
  EXPECT_FALSE(active("PauseDialog"));
  EXPECT_TRUE(active("Hud"));
  EXPECT_TRUE(active("Map"));
  EXPECT_EQ(ads()->countRequests(adLocation::Pause), 1);
  EXPECT_EQ(ads()->countRequests(adLocation::Resume), 1);
  // Pause and Resume each play one click.
  EXPECT_EQ(audio().countPlayed("click"), 2);
  w.seconds(1);
  EXPECT_NEAR(gm().gameTime, held - 1, 0.05);
}

TEST_F(Countdown, CompletedLevelHidesTheAlarmAndNeverTimesOut) {
  startTimed(8);
  w.frames(1);
  EXPECT_TRUE(active("Alarm"));
  gm().OnLevelComplete();
  w.frames(1);
  EXPECT_FALSE(active("Alarm"));
  // Longer than the 8 s the level had left, and past the five seconds the completion dialog needs.
  w.seconds(9);
  EXPECT_FALSE(gm().isGameOver);
  EXPECT_TRUE(active("CompleteDialog"));
  EXPECT_FALSE(active("FailDialog"));
}

TEST_F(Countdown, WorksWithoutAnAdPlacementController) {
  options.ads = false;
  // Zero time fails the level on the first frame, so four seconds carry the failure past its
  // three-second stop, where an ad would be asked for.
  options.levels[0] = {true, 0};
  load(1);
  confirmObjective();
  w.seconds(4);
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(w.log().errorCount(), 0);
}

}  // namespace
}  // namespace kb::test
