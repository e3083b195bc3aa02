// Contacts of the character and the car: pedestrians, hits, parking, completion zones,
// car-entry zones, in-level cut scenes and the fade; and the guards for broken scene data.
#include <cstdint>

#include "gameplay_fixture.h"
#include "levelplay/check_triggers.h"
#include "platform/anim/animator.h"

namespace kb::test {
namespace {

// The tests name scene objects by level index, so level 1 uses Player0, Car0 and the like.
class Triggers : public GamePlayTest {
 protected:
  Animator& fade() { return *obj("Fading").getComponent<Animator>(); }
  MissionController& missions() { return *MissionController::instance(w.engine()); }
  // Walks the character into the car-entry zone and waits until the car mission runs.
  void toCar() {
    // The zone hands over after one second, and 1.1 s steps just past it. A failed ASSERT here
    // returns only from this helper; the calling test still runs on.
    enter("Player0", "DriveZone0");
    w.seconds(1.1);
    ASSERT_TRUE(active("Car0"));
  }
};

TEST_F(Triggers, StrikingAPedestrianKillsItAndFailsTheLevel) {
  load(1);
  enter("Player0", "Pedestrian0");
  EXPECT_TRUE(obj("Pedestrian0").getComponent<Animator>()->GetBool("IsDie"));
  EXPECT_TRUE(gm().isGameOver);
  EXPECT_TRUE(active("FailDialog"));
}

// The slow contact neither counts nor starts a cooldown, as the next one counts at once. From
// there the contacts fall at 0, 1, 2.5 and 4.6 s. The one at 1 s is ignored and does not prolong
// the cooldown, so the others make three hits and end the level.
TEST_F(Triggers, CollisionsCountOnlyForTheCarAndOncePerCooldown) {
  load(1);
  collide("Player0");
  EXPECT_EQ(gm().HitCount, 0);
  toCar();
  collide("Car0", 1.0f);  // nosing into it at walking pace
  EXPECT_EQ(gm().HitCount, 0);
  collide("Car0");
  w.seconds(1);
  collide("Car0");
  EXPECT_EQ(gm().HitCount, 1);
  w.seconds(1.5);
  collide("Car0");
  EXPECT_EQ(gm().HitCount, 2);
  w.seconds(2.1);
  collide("Car0");
  EXPECT_TRUE(gm().isGameOver);
}

TEST_F(Triggers, CarEntryZoneMovesToTheNextMissionAfterOneSecond) {
  load(1);
  enter("Player0", "DriveZone0");
  EXPECT_TRUE(fade().GetBool("IsFade"));
  w.seconds(0.9);
  EXPECT_EQ(missions().MissionNum, 0);
  EXPECT_TRUE(active("Player0"));
  w.seconds(0.2);
  EXPECT_EQ(missions().MissionNum, 1);
  // activeSelf reads the object's own switch, so this shows the character itself was turned off,
  // not merely hidden along with a parent.
  EXPECT_FALSE(obj("Player0").activeSelf());
  EXPECT_FALSE(obj("DriveZone0Marker").activeSelf());
  EXPECT_FALSE(active("Walk0"));
  EXPECT_TRUE(active("Drive0"));
  w.frames(1);
  EXPECT_TRUE(active("CarHud")) << "a starting car shows the driving controls";
  EXPECT_TRUE(active("JoyStick")) << "and leaves the walking controls alone";
}

// The second entry comes at 0.5 s, and the wait runs to 2.5 s, long enough for a second one-second
// handover to show. It would push MissionNum to 2, past the last mission of this level, which also
// logs an error.
TEST_F(Triggers, CarEntryZoneEnteredTwiceWithinASecondAdvancesOnce) {
  load(1);
  enter("Player0", "DriveZone0");
  w.seconds(0.5);
  enter("Player0", "DriveZone0");
  w.seconds(2);
  EXPECT_EQ(missions().MissionNum, 1);
  EXPECT_EQ(w.log().errorCount(), 0);
}

// The steps are checked in order after parking: the banner is up at 0.9 s and gone at 1.1 s with
// the level still in place, and by 1.6 s the cut scene has replaced the level and the completion
// has begun.
TEST_F(Triggers, ParkingShowsTheBannerThenSwapsInTheCutSceneAndCompletes) {
  load(1);
  toCar();
  enter("Car0", "ParkZone0");
  w.frames(1);
  EXPECT_FALSE(active("Parked")) << "entering the bay is not parking";
  EXPECT_FALSE(gm().IsLastCutScene);
  park("Car0", "ParkZone0");
  EXPECT_TRUE(fade().GetBool("IsFade"));
  EXPECT_TRUE(active("Parked"));
  w.seconds(0.9);
  EXPECT_TRUE(active("Parked"));
  w.seconds(0.2);
  EXPECT_FALSE(active("Parked"));
  EXPECT_TRUE(active("ParkZone0Marker"));
  EXPECT_TRUE(active("Level0"));
  w.seconds(0.5);
  EXPECT_FALSE(active("ParkZone0Marker"));
  EXPECT_FALSE(active("Level0"));
  EXPECT_TRUE(active("CompletionScene0"));
  EXPECT_TRUE(gm().IsLastCutScene);
  EXPECT_TRUE(gm().IsCompleted);
  // The dialog's five seconds run from the completion, not from the parking.
  w.seconds(5.1);
  EXPECT_TRUE(active("CompleteDialog"));
}

// Unlike parking, this leaves Level0 active and never shows CompletionScene0; the completion
// itself starts once the second is over.
TEST_F(Triggers, CompletionZoneCompletesAfterOneSecondWithoutACutScene) {
  load(1);
  toCar();
  enter("Car0", "CompleteZone0");
  EXPECT_TRUE(active("Parked"));
  EXPECT_TRUE(fade().GetBool("IsFade"));
  w.seconds(0.9);
  EXPECT_FALSE(gm().IsCompleted);
  w.seconds(0.2);
  EXPECT_FALSE(active("CompleteZone0Marker"));
  EXPECT_TRUE(gm().IsCompleted);
  EXPECT_TRUE(active("Level0"));
  EXPECT_FALSE(active("CompletionScene0"));
}

// At 7 s the saved level is already 3, but the completion's ad request comes later in its
// timeline. The count therefore goes from 0 to 1, and a second completion timeline would show as
// an extra request.
TEST_F(Triggers, BayAndZoneTogetherCompleteOnce) {
  load(2);
  enter("Player1", "DriveZone1");
  w.seconds(1.1);
  enter("Car1", "CompleteZone1");
  enter("Car1", "ParkZone1");
  w.seconds(7);
  EXPECT_EQ(store().getInt("Level_Number"), 3);
  EXPECT_EQ(ads()->countRequests(adLocation::LevelComplete), 0);
  w.seconds(2);
  EXPECT_EQ(ads()->countRequests(adLocation::LevelComplete), 1);
}

TEST_F(Triggers, TimeRunningOutWhileParkingDoesNotFailTheLevel) {
  // The level's time limit of 2 s is set before the load. Getting to the car takes 1.1 s and the
  // wait after parking 1.0 s, so 2.1 s have passed and the clock is out while the parking is still
  // being played.
  options.levels[0] = {true, 2.0f};
  load(1);
  confirmObjective();
  toCar();
  park("Car0", "ParkZone0");
  w.seconds(1.0);  // the time runs out here, inside the parking wait
  EXPECT_LE(gm().gameTime, 0);
  EXPECT_FALSE(gm().isGameOver);
  w.seconds(5.6);
  EXPECT_TRUE(active("CompleteDialog"));
  EXPECT_FALSE(active("FailDialog"));
  EXPECT_EQ(store().getInt("Level_Number"), 2);
}

// Parking decides the level even before the completion begins: the pedestrian still dies, but the
// strike no longer ends the game.
TEST_F(Triggers, StrikingAPedestrianAfterReachingTheBayOnlyKillsIt) {
  load(1);
  toCar();
  park("Car0", "ParkZone0");
  enter("Car0", "Pedestrian0");
  EXPECT_TRUE(obj("Pedestrian0").getComponent<Animator>()->GetBool("IsDie"));
  EXPECT_FALSE(gm().isGameOver);
}

// MissionNum already reads 2 while the cut scene plays, yet Drive0 stays off until the four
// seconds are over. The checks at 3.9 s and 4.1 s sit on either side of the handover.
TEST_F(Triggers, CutSceneTakesTheControlsAndHandsOverAfterFourSeconds) {
  options.cutSceneMission = true;
  load(1);
  enter("Player0", "DriveZone0");
  w.seconds(1.05);
  ASSERT_TRUE(active("CutScene0"));
  w.frames(1);
  EXPECT_EQ(missions().MissionNum, 2);
  EXPECT_FALSE(active("JoyStick"));
  EXPECT_FALSE(active("CarHud"));
  w.seconds(3.9);
  EXPECT_TRUE(active("CutScene0"));
  EXPECT_FALSE(active("Drive0"));
  w.seconds(0.2);
  EXPECT_FALSE(active("CutScene0"));
  EXPECT_TRUE(active("Drive0"));
}

// IsFade stays set while the state plays and must drop afterwards; the second startFade shows that
// the animator can enter the state again.
TEST_F(Triggers, FadeResetsOnceItsStateHasPlayed) {
  load(1);
  gm().startFade();
  w.frames(1);
  EXPECT_EQ(fade().currentState(), "Fade");
  w.seconds(0.9);
  EXPECT_TRUE(fade().GetBool("IsFade"));
  w.seconds(0.2);
  EXPECT_FALSE(fade().GetBool("IsFade"));
  EXPECT_EQ(fade().currentState(), "");
  gm().startFade();
  w.frames(1);
  EXPECT_EQ(fade().currentState(), "Fade") << "the next event fades again";
}

// ---- scene data the game guards against: one error line each, and play goes on ----

TEST_F(Triggers, MissionPastTheLastIsOneErrorLine) {
  // Without the cut-scene option the level has missions 0 (walk) and 1 (drive), so 2 is the first
  // number past the end. Drive0 must still be switched off.
  load(1);
  toCar();
  missions().MissionNum = 2;
  missions().OnMissionStart();
  EXPECT_EQ(w.log().errorCount(), 1);
  EXPECT_FALSE(active("Drive0"));
}

TEST_F(Triggers, PedestrianWithoutAnimatorIsOneErrorLineAndStillFails) {
  load(1);
  // The map object has no Animator, so tagging it Human makes it a pedestrian that cannot play its
  // death.
  obj("Map").setTag("Human");
  enter("Player0", "Map");
  EXPECT_EQ(w.log().errorCount(), 1);
  EXPECT_TRUE(gm().isGameOver);
}

TEST_F(Triggers, EmptyDialogThatMustShowIsOneErrorLine) {
  options.emptyFailDialog = true;
  load(1);
  gm().OnLevelFail();
  // Waits out the whole failure sequence: the empty dialog must not keep time from stopping, nor
  // add a second error line.
  w.seconds(3.1);
  EXPECT_EQ(w.log().errorCount(), 1);
  EXPECT_EQ(timeScale(), 0);
}

// Nothing saved (a fresh install whose first Play is the store's) is the first level, quietly.
TEST(SavedLevel, OutOfRangeIsBroughtIntoRangeWithOneErrorLine) {
  // The first two rows both read 0, but only the second has the key in the store, and only that
  // one counts as damage. Above the range, 11 is brought down to 10.
  struct Case {
    int saved, plays, errors;
    bool stored = true;
  } cases[] = {{0, 1, 0, false}, {0, 1, 1}, {-3, 1, 1}, {INT32_MIN, 1, 1},
               {11, 10, 1},      {1, 1, 0}, {10, 10, 0}};
  for (const Case& c : cases) {
    GamePlay t;
    if (c.stored && c.saved <= 0) t.store().setInt("Level_Number", c.saved);
    t.load(c.saved);  // stores only a positive number
    // LevelNumber counts from 0, so a saved 11 gives LevelNumber 9, plays level 10 and shows the
    // object Level9.
    EXPECT_EQ(t.gm().LevelNumber + 1, c.plays) << c.saved;
    EXPECT_EQ(t.w.log().errorCount(), c.errors) << c.saved;
    EXPECT_TRUE(t.active("Level" + std::to_string(c.plays - 1))) << c.saved;
  }
}

TEST(SavedLevel, OnlyPhoneAndLinuxBuildsReadIt) {
  struct Case {
    RuntimePlatform platform;
    int plays;
  } cases[] = {{RuntimePlatform::LinuxDesktop, 4},
               {RuntimePlatform::Android, 4},
               {RuntimePlatform::IPhone, 1}};
  for (const Case& c : cases) {
    GamePlay t;
    // The platform must be set before the load, which is when the saved level is read. With 4
    // saved, IPhone still plays level 1.
    t.w.engine().service<AppServices>().setPlatform(c.platform);
    t.load(4);
    EXPECT_EQ(t.gm().LevelNumber + 1, c.plays);
  }
}

}  // namespace
}  // namespace kb::test
