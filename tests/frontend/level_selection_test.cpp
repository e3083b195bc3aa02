// Level selection: the first level unlocked on opening, exactly the unlocked levels playable,
// the chosen level stored, highlighted and hinted, and Next armed, pulsing and starting it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/flasher.h"
#include "ads/ads_manager.h"
#include "frontend/level_manager1.h"
#include "progress/progress_keys.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/settings/settings.h"
#include "platform/ui/canvas.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Sets how many level buttons, locks, ticks and highlights the scene holds and how far the loops
// run. The four hints in selectionScene are written out by hand and several tests name index 3
// directly, so a change here has to be carried there too.
constexpr int kLevels = 4;

// Names and ids carry the zero-based index, while the operations get i + 1: button(2) makes
// "Level2" with id "b2" but passes 3 to levelSetting and LockedLevel. levelSetting is listed
// before LevelsHintSettings because the hint is picked from the level number that the first one
// stores.
std::string button(int i) {
  const std::string n = std::to_string(i);
  return R"({"name": "Level)" + n + R"(", "id": "b)" + n + R"(", "components": [
      {"type": "Button", "onClick": [
        {"target": "lm", "operation": "levelSetting", "argument": )" +
         std::to_string(i + 1) + R"(},
        {"target": "lm", "operation": "LevelsHintSettings"}]}],
      "children": [{"name": "Highlight)" +
         n + R"(", "components": [{"type": "Animator", "enabled": false}]},
        {"name": "Done)" + n + R"(", "id": "done)" + n + R"(", "active": false},
        {"name": "Lock)" + n + R"(", "id": "lock)" + n + R"(", "active": false, "components": [
          {"type": "Button", "onClick": [{"target": "lm", "operation": "LockedLevel", "argument": )" +
         std::to_string(i + 1) + R"(}]}]}]})";
}

// The ids gathered here are how the panel finds its buttons, locks and ticks, so position i in
// each list must belong to the same level.
std::string selectionScene(bool withAds) {
  std::string buttons, refs, locks, ticks;
  for (int i = 0; i < kLevels; ++i) {
    const std::string comma = i ? "," : "", n = std::to_string(i);
    // Each button ends in a comma because more objects follow it. The id lists put theirs in front
    // from the second entry on, since JSON allows no comma before a closing bracket.
    buttons += button(i) + ",";
    refs += comma + "\"b" + n + "\"";
    locks += comma + "\"lock" + n + "\"";
    ticks += comma + "\"done" + n + "\"";
  }
  // The ads object brings its own comma, so leaving it out still gives a valid array that starts
  // with Menu.
  const std::string ads =
      withAds ? R"({"name": "Ads", "components": [{"type": "AdsManager"}]},)" : "";
  // A minimum of 0 seconds lets the loader change scene within the single frame the tests run. The
  // flasher and the highlight animators start disabled, so finding one enabled proves that a
  // choice switched it on.
  return R"({"objects": [)" + ads + R"(
    {"name": "Menu", "components": [{"type": "MainMenuController", "btnSound": "click"}]},
    {"name": "Click", "id": "click", "components": [{"type": "AudioSource", "clip": "click"}]},
    {"name": "Loader", "id": "loader", "components": [{"type": "SceneLoader", "minimumSeconds": 0}]},
    {"name": "Hint", "id": "hint", "components": [{"type": "Text", "text": "choose a level"}]},
    {"name": "Next", "id": "next", "components": [
      {"type": "Button", "onClick": [{"target": "lm", "operation": "Next"}]},
      {"type": "CanvasGroup"},
      {"type": "flasher", "enabled": false, "speed": 1}]},)" +
         buttons + R"(
    {"name": "Panel", "components": [{"type": "levelManager1", "id": "lm", "levelButton": [)" +
         refs + R"(],
      "LevelsHint": ["park by the bakery", "mind the school", "night drive", "the harbour"],
      "LockMarks": [)" + locks + R"(], "DoneMarks": [)" + ticks + R"(],
      "NextBtn": "next", "LevelHintTxt": "hint", "Loading": "loader"}]}
  ]})";
}

class LevelSelectionTest : public ::testing::Test {
 protected:
  // Only registers the scenes. Nothing is loaded yet, so a test can store progress first and have
  // the panel read it in open().
  void SetUp() override {
    w.addScene("MainMenu", selectionScene(false));
    w.addScene("MenuWithAds", selectionScene(true));
    w.addScene("GamePlay", R"({"objects": [{"name": "Level"}]})");
  }
  // The frame after loading gives the components their start-up before anything is checked. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void open(const char* scene = "MainMenu") {
    ASSERT_TRUE(w.loadScene(scene));
    w.frames(1);
  }
  Settings& store() { return settingsOf(w.engine()); }
  Button& levelButton(int i) { return *w.component<Button>("Level" + std::to_string(i)); }
  Button& next() { return *w.component<Button>("Next"); }
  bool highlighted(int i) {
    return w.component<Animator>("Highlight" + std::to_string(i))->enabled();
  }
  std::vector<bool> playable() {
    std::vector<bool> out;
    for (int i = 0; i < kLevels; ++i) out.push_back(levelButton(i).interactable);
    return out;
  }

  World w;
};

// With nothing stored, the first level's key is written as 1 by the menu itself, and the other
// three stay locked.
TEST_F(LevelSelectionTest, FreshInstallUnlocksOnlyTheFirstLevelAndLogsEveryButton) {
  open();
  EXPECT_EQ(store().getInt("levels_0_0"), 1);
  EXPECT_EQ(playable(), (std::vector<bool>{true, false, false, false}));
  EXPECT_FALSE(next().interactable);
  EXPECT_FALSE(w.component<flasher>("Next")->enabled());

  // Keeps the entries that begin with "levels_", in log order, so the comparison below catches a
  // missing, extra or misplaced line and not just a wrong one.
  std::vector<std::string> lines;
  for (auto& e : w.log().entries())
    if (e.text.rfind("levels_", 0) == 0) lines.push_back(e.text);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"levels_____levels_0_0", "levels__False___levels_0_1",
                                      "levels__False___levels_0_2", "levels__False___levels_0_3"}));
  // Index 4 is the first one past the last button.
  EXPECT_FALSE(store().hasKey("levels_0_4")) << "keys beyond the buttons are not touched";
}

TEST_F(LevelSelectionTest, ExactlyTheLevelsStoredAsOneArePlayable) {
  struct Case {
    // The marker for a missing key has to differ from every value under test, and -1 is one of
    // those.
    std::vector<int> stored;  // levels_0_i for i = 0..3; -9 leaves the key missing
    std::vector<bool> playable;
  };
  const Case cases[] = {
      {{-9, -9, -9, -9}, {true, false, false, false}},
      {{0, 1, -9, -9}, {true, true, false, false}},  // the first level is opened whatever is stored
      {{1, 1, 1, 1}, {true, true, true, true}},
      {{1, 2, 1, -1}, {true, false, true, false}},  // only exactly 1 unlocks
      {{1, 0, 0, 1}, {true, false, false, true}},
  };
  for (const Case& c : cases) {
    // Each case gets its own World, because opening the menu writes the first level's key and a
    // shared store would carry that and the earlier values into the next case.
    World fresh;
    for (int i = 0; i < kLevels; ++i)
      if (c.stored[i] != -9) settingsOf(fresh.engine()).setInt(levelUnlockKey(0, i), c.stored[i]);
    fresh.addScene("MainMenu", selectionScene(false));
    ASSERT_TRUE(fresh.loadScene("MainMenu"));
    fresh.frames(1);
    std::vector<bool> got;
    for (int i = 0; i < kLevels; ++i)
      got.push_back(fresh.component<Button>("Level" + std::to_string(i))->interactable);
    EXPECT_EQ(got, c.playable) << "stored " << ::testing::PrintToString(c.stored);
    EXPECT_FALSE(fresh.component<Button>("Next")->interactable);
  }
}

// With 2 stored as the series, the keys read are levels_2_0 to levels_2_3. Button 0 is opened by
// the menu, button 2 by its stored 1, and button 1 stays locked although levels_0_1 is 1.
TEST_F(LevelSelectionTest, TheSeriesNumberComposesTheUnlockKeys) {
  store().setInt(keys::SceneNumber, 2);
  store().setInt("levels_2_2", 1);
  store().setInt("levels_0_1", 1);  // another series' progress does not count
  open();
  EXPECT_EQ(store().getInt("levels_2_0"), 1);
  EXPECT_EQ(playable(), (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(w.log().contains("levels_____levels_2_2"));
  EXPECT_TRUE(w.log().contains("levels__False___levels_2_1"));
}

TEST_F(LevelSelectionTest, ChoosingALevelStoresItHighlightsItAndArmsNext) {
  store().setInt("levels_0_2", 1);
  open();
  auto& audio = w.engine().service<AudioSystem>();
  // Button 2 is the third level, so 3 is stored and the third hint is shown.
  ASSERT_TRUE(levelButton(2).click());
  EXPECT_EQ(store().getInt(keys::LevelNumber), 3);
  EXPECT_TRUE(highlighted(2));
  EXPECT_FALSE(highlighted(0));
  EXPECT_EQ(w.component<Text>("Hint")->text, "night drive");
  EXPECT_TRUE(next().interactable);
  EXPECT_TRUE(w.component<flasher>("Next")->enabled());
  EXPECT_EQ(audio.countPlayed("click"), 1);

  // Next now pulses on the canvas group.
  auto* group = w.component<CanvasGroup>("Next");
  // The extremes start at the wrong ends, so the first samples replace them. Taking the lowest and
  // highest alpha over many frames shows the pulse without depending on where in its cycle it
  // starts.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 120; ++i) {
    w.frames(1);
    lo = std::min(lo, group->alpha);
    hi = std::max(hi, group->alpha);
  }
  EXPECT_LT(lo, 0.45f);
  EXPECT_GT(hi, 0.95f);
}

// A button that is not interactable refuses the click and returns false, so no handler runs: no
// level is stored, Next stays unarmed, and pressing Next leaves the scene as it is.
TEST_F(LevelSelectionTest, ALockedLevelCannotBeChosen) {
  open();
  EXPECT_FALSE(levelButton(1).click());
  EXPECT_FALSE(store().hasKey(keys::LevelNumber));
  EXPECT_FALSE(next().interactable);
  EXPECT_FALSE(next().click());
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
}

// A lock over every locked level, a tick on every completed one, the last level's too (it opens
// no next level to show that it was completed).
TEST_F(LevelSelectionTest, LocksOnLockedLevelsAndTicksOnCompletedOnes) {
  for (int i : {0, 1, 3}) store().setInt(levelUnlockKey(0, i), 1);
  for (int i : {0, 3}) store().setInt(levelDoneKey(0, i), 1);
  store().setInt(levelDoneKey(0, 2), 1);  // done, but locked again: the lock wins
  open();
  for (int i = 0; i < kLevels; ++i) {
    const std::string n = std::to_string(i);
    // Index 0 and 3 are unlocked and done, so they show only the tick. Index 1 is unlocked but not
    // done and shows neither mark. Index 2 is done without an unlock key and shows only the lock.
    EXPECT_EQ(w.findAny("Lock" + n)->activeSelf(), i == 2) << "level " << i + 1;
    EXPECT_EQ(w.findAny("Done" + n)->activeSelf(), i == 0 || i == 3) << "level " << i + 1;
  }
}

TEST_F(LevelSelectionTest, PressingALockSaysWhatOpensTheLevelAndChoosesNothing) {
  open();
  // The lock is a button of its own and can be pressed while the level button beneath it cannot.
  // Lock2 passes 3, and the message names that level and the one before it.
  ASSERT_TRUE(w.component<Button>("Lock2")->click());
  EXPECT_EQ(w.component<Text>("Hint")->text, "Level 3 is locked: finish level 2 to open it.");
  EXPECT_FALSE(store().hasKey(keys::LevelNumber));
  EXPECT_FALSE(next().interactable);
  levelButton(0).click();  // a level chosen afterwards shows its own hint again
  EXPECT_EQ(w.component<Text>("Hint")->text, "park by the bakery");
}

// Choosing a level does not clear the highlight of the one chosen before, so both stay on, while
// the stored number and the hint follow the last press.
TEST_F(LevelSelectionTest, ALaterChoiceWinsAndEarlierHighlightsStay) {
  for (int i = 0; i < kLevels; ++i) store().setInt(levelUnlockKey(0, i), 1);
  open();
  levelButton(1).click();
  levelButton(3).click();
  EXPECT_EQ(store().getInt(keys::LevelNumber), 4);
  EXPECT_TRUE(highlighted(1));
  EXPECT_TRUE(highlighted(3));
  EXPECT_EQ(w.component<Text>("Hint")->text, "the harbour");

  // Next starts the game from the number already stored and must leave it unchanged for the
  // gameplay scene.
  ASSERT_TRUE(next().click());
  w.frames(1);
  EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
  EXPECT_EQ(store().getInt(keys::LevelNumber), 4);
}

TEST_F(LevelSelectionTest, NextLoadsGamePlayThroughTheLoaderAndAsksForTheLoadingAd) {
  open("MenuWithAds");
  levelButton(0).click();
  next().click();
  // The loader and the ads object are checked before the next frame, because that frame replaces
  // the scene they belong to.
  auto* loader = w.component<SceneLoader>("Loader");
  EXPECT_TRUE(loader->loading);
  EXPECT_EQ(loader->sceneName, "GamePlay");
  EXPECT_EQ(w.component<AdsManager>("Ads")->requested,
            (std::vector<adLocation>{adLocation::Loading}));
  // One click sound comes from the level button and one from Next.
  EXPECT_EQ(w.engine().service<AudioSystem>().countPlayed("click"), 2);
  w.frames(1);
  EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
}

TEST_F(LevelSelectionTest, HintOutsideTheHintsLeavesTheTextAlone) {
  open();
  auto* lm = w.component<levelManager1>("Panel");
  // Levels 1 to 4 have hints, so 0 and 5 lie just outside either end. INT32_MIN would overflow if
  // one were subtracted to get an index before the range was checked. The method is called
  // directly because pressing a button would store a valid number over these.
  for (int stored : {0, 5, 10, INT32_MIN}) {
    store().setInt(keys::LevelNumber, stored);
    lm->LevelsHintSettings();
    EXPECT_EQ(w.component<Text>("Hint")->text, "choose a level") << "Level_Number " << stored;
  }
}

// Hiding and showing the panel keeps the lock state from when the scene was loaded. A key stored
// in between counts only after the next load, as the second open() shows.
TEST_F(LevelSelectionTest, UnlockStateIsReadOncePerLoadNotOnEveryShowing) {
  open();
  store().setInt("levels_0_1", 1);
  GameObject* panel = w.findAny("Panel");
  panel->setActive(false);
  w.frames(1);
  panel->setActive(true);
  w.frames(1);
  EXPECT_FALSE(levelButton(1).interactable);
  open();
  EXPECT_TRUE(levelButton(1).interactable);
}

}  // namespace
