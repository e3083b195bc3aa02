// The level's one phase: every pair of events ends in one outcome, a pause returns to where it
// was, and the failure dialog says why the level failed.
#include "gameplay_fixture.h"
#include "levelplay/parking_bay.h"
#include "platform/ui/text.h"

namespace kb::test {
namespace {

class Phases : public GamePlayTest {
 protected:
  int failures() { return w.log().count("failed:"); }
};

// Two events one after the other; the first outcome stands, whatever the second is.
TEST_F(Phases, TheFirstOutcomeStands) {
  // The lambdas capture nothing, so they convert to plain function pointers, and a row can act on
  // whichever scene the loop has just built.
  struct Case {
    const char* what;
    void (*first)(gameManager&);
    void (*second)(gameManager&);
    LevelPhase expect;
  } cases[] = {
      {"fail, then complete", [](gameManager& g) { g.OnLevelFail(); },
       [](gameManager& g) { g.OnLevelComplete(); }, LevelPhase::Failed},
      {"complete, then fail", [](gameManager& g) { g.OnLevelComplete(); },
       [](gameManager& g) { g.OnLevelFail(); }, LevelPhase::Completed},
      {"fail twice", [](gameManager& g) { g.FailLevel(FailReason::ThreeHits); },
       [](gameManager& g) { g.FailLevel(FailReason::Pedestrian); }, LevelPhase::Failed},
      {"park, then fail", [](gameManager& g) { g.BeginParking(); },
       [](gameManager& g) { g.OnLevelFail(); }, LevelPhase::Parking},
      {"park, then park again", [](gameManager& g) { g.BeginParking(); },
       [](gameManager& g) { EXPECT_FALSE(g.BeginParking()); }, LevelPhase::Parking},
      {"fail, then the completion routine bound directly", [](gameManager& g) { g.OnLevelFail(); },
       [](gameManager& g) { g.startRoutine(g.MissionCompleted()); }, LevelPhase::Failed},
  };
  for (const Case& c : cases) {
    // Each row gets its own scene, destroyed at the end of the iteration, so no outcome carries
    // over and no two of these scenes' controllers exist at once.
    GamePlay t;
    t.load(1);
    t.confirmObjective();
    c.first(t.gm());
    // The second event arrives a frame later, so routines started by the first have had a chance
    // to run before it is challenged.
    t.w.frames(1);
    c.second(t.gm());
    // Long enough for the delayed dialogs to appear. It also shows that BeginParking alone never
    // turns into an outcome: the parking rows are still in Parking after six seconds.
    t.w.seconds(6.0);
    EXPECT_EQ(t.gm().phase(), c.expect) << c.what;
    // The parking rows are neither failed nor completed, so for them both flags and both dialogs
    // are expected to be off.
    const bool failed = c.expect == LevelPhase::Failed;
    EXPECT_EQ(t.gm().isGameOver, failed) << c.what;
    EXPECT_EQ(t.gm().IsCompleted, c.expect == LevelPhase::Completed) << c.what;
    EXPECT_EQ(t.active("FailDialog"), failed) << c.what;
    EXPECT_EQ(t.active("CompleteDialog"), c.expect == LevelPhase::Completed) << c.what;
    // The phase alone could not tell one failure from two; the log line can, which matters most in
    // the row that fails twice.
    EXPECT_EQ(t.w.log().count("failed:"), failed ? 1 : 0) << c.what << ": the failure runs once";
  }
}

TEST_F(Phases, PausingTheBriefingAndResumingDoesNotStartTheCountdown) {
  // The options shape the scene, so they are set before load. Here level 1 gets a 30 second limit.
  options.levels[0] = {true, 30.0f};
  load(1);
  gm().Pause();
  EXPECT_EQ(gm().phase(), LevelPhase::Paused);
  // Resume has to restore the phase that was interrupted. Going straight to play would start the
  // clock while the objective is still on screen.
  gm().Resume();
  EXPECT_EQ(gm().phase(), LevelPhase::Briefing);
  EXPECT_FALSE(gm().IsGameStart);
  w.seconds(2.0);
  EXPECT_FALSE(active("TimeUi")) << "the countdown waits for the objective";
  confirmObjective();
  w.seconds(1.0);
  EXPECT_TRUE(active("TimeUi"));
  // One second of the 30 has passed since the objective was confirmed; the two seconds spent in
  // the briefing cost nothing. The tolerance allows for whole frames.
  EXPECT_NEAR(gm().gameTime, 29.0f, 0.1f);
}

TEST_F(Phases, APausedCompletionStaysCompleted) {
  load(1);
  gm().OnLevelComplete();
  gm().Pause();
  EXPECT_TRUE(gm().IsCompleted) << "paused, the outcome is still the outcome";
  EXPECT_FALSE(gm().IsGameStart);
  // The failure arrives while the phase reads Paused, so a check of the current phase alone would
  // let it through. The completion held beneath the pause must still win after Resume.
  gm().OnLevelFail();
  gm().Resume();
  EXPECT_EQ(gm().phase(), LevelPhase::Completed);
}

TEST_F(Phases, AFailedLevelDoesNotPause) {
  load(1);
  gm().OnLevelFail();
  // Pause is ignored once the level has failed, so the pause dialog cannot cover the failure
  // dialog and there is nothing to resume.
  gm().Pause();
  EXPECT_EQ(gm().phase(), LevelPhase::Failed);
  EXPECT_FALSE(active("PauseDialog"));
}

TEST_F(Phases, HitsAfterTheLevelEndedAreNotCounted) {
  load(1);
  gm().OnLevelComplete();
  gm().OnHit();
  EXPECT_EQ(gm().HitCount, 0);
}

TEST_F(Phases, TheFailureDialogSaysWhy) {
  struct Case {
    FailReason reason;
    const char* line;
  } cases[] = {{FailReason::TimeUp, "Time ran out before you parked."},
               {FailReason::ThreeHits, "Three hits: the car is too damaged to go on."},
               {FailReason::Pedestrian, "You struck a pedestrian."}};
  for (const Case& c : cases) {
    GamePlay t;
    t.load(1);
    // The reason is passed in directly, so these rows check only the wording. The text is read
    // without running a frame: FailLevel has already filled it in.
    t.gm().FailLevel(c.reason);
    EXPECT_EQ(t.obj("FailWhy").getComponent<Text>()->text, c.line);
  }
  // And the events themselves give those reasons (one scene at a time: the controller is a
  // singleton).
  {
    GamePlay hits;
    hits.load(1);
    // Three calls in a row all count, so the cooldown between collisions is not applied by OnHit
    // itself but before it is reached.
    for (int i = 0; i < 3; ++i) hits.gm().OnHit();
    EXPECT_EQ(hits.gm().failReason(), FailReason::ThreeHits);
  }
  {
    GamePlay timed;
    timed.options.levels[0] = {true, 1.0f};
    timed.load(1);
    timed.confirmObjective();
    // The clock starts at the confirmation, and 1.1 seconds just outlasts the one second limit.
    timed.w.seconds(1.1);
    EXPECT_EQ(timed.gm().failReason(), FailReason::TimeUp);
  }
  {
    GamePlay struck;
    struck.load(1);
    struck.enter("Player0", "Pedestrian0");
    EXPECT_EQ(struck.gm().failReason(), FailReason::Pedestrian);
  }
}

// ---- the bay's lines ----

TEST(ParkingBayLines, HoldOnlyAWholeFootprint) {
  World w;
  GameObject& o = w.engine().createObject("Bay");
  o.transform().setPosition({10.0f, 0.0f, 5.0f});
  auto& bay = o.addComponent<ParkingBay>();
  bay.width = 2.8f;
  bay.length = 5.6f;
  // Half the car is 0.9 by 2.1 m and half the bay 1.4 by 2.8 m. A straight, centred car therefore
  // has 0.5 m to spare at each side and 0.7 m at each end, which is why 0.6 m forward fits and 0.8
  // m does not.
  const glm::vec2 car(1.8f, 4.2f);
  const glm::vec3 north(0, 0, 1), east(1, 0, 0);
  const float turn = glm::radians(20.0f);
  // A unit heading turned from north towards east. At 20 degrees the car reaches 0.9 cos 20 + 2.1
  // sin 20, about 1.56 m, to the side, past the 1.4 m line, though its length still fits.
  const glm::vec3 slanted(std::sin(turn), 0, std::cos(turn));
  struct Case {
    const char* what;
    glm::vec3 at, heading;
    bool inside;
  } cases[] = {
      {"centred", {10.0f, 0.5f, 5.0f}, north, true},
      {"centred, facing out (reversed in)", {10.0f, 0.5f, 5.0f}, -north, true},
      {"0.6 m forward: still inside", {10.0f, 0.5f, 5.6f}, north, true},
      {"the nose over the end line", {10.0f, 0.5f, 5.8f}, north, false},
      {"0.4 m to the side", {10.4f, 0.5f, 5.0f}, north, true},
      {"a wheel over the side line", {10.6f, 0.5f, 5.0f}, north, false},
      {"across the bay", {10.0f, 0.5f, 5.0f}, east, false},
      {"slanted 20 degrees: a corner out", {10.0f, 0.5f, 5.0f}, slanted, false},
      {"in the next bay", {13.0f, 0.5f, 5.0f}, north, false},
  };
  // The cars are placed at a height of 0.5 and the bay at 0, so the rows also need the height
  // difference to be ignored.
  for (const Case& c : cases) EXPECT_EQ(bay.holds(c.at, c.heading, car), c.inside) << c.what;
  // A quarter turn about the vertical axis carries the bay's length from z to x, so the heading
  // that fitted before now lies across it and the other one fits.
  o.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  EXPECT_TRUE(bay.holds({10.0f, 0.5f, 5.0f}, east, car)) << "a bay turned to face east";
  EXPECT_FALSE(bay.holds({10.0f, 0.5f, 5.0f}, north, car));
}

}  // namespace
}  // namespace kb::test
