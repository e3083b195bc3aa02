// The main menu: the privacy notice until it is dealt with, the panels, the exit confirmation on
// the back key, and the start of the gameplay scene behind the loading screen.
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.h"
#include "frontend/back_key.h"
#include "frontend/main_menu_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/services/app_services.h"
#include "platform/settings/memory_settings.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Privacy and effects start shown and the exit dialog hidden, as the scene is built.
std::string menuScene(bool withAds = false) {
  // Carries its own trailing comma, so the object list stays valid JSON with or without it.
  std::string ads = withAds ? R"({"name": "Ads", "components": [{"type": "AdsManager"}]},)" : "";
  // MainA and MainB start hidden and Levels shown, the reverse of what an opened menu should look
  // like, so the tests can tell that the controller set them.
  return R"({"objects": [)" + ads + R"(
    {"name": "Menu", "components": [
      {"type": "MainMenuController", "ExitPanel": "exit", "PrivacyPanel": "privacy", "Effects": "fx",
       "MainMenu": ["mainA", "mainB"], "levelsSelection": ["levels"], "ModeSelection": ["mode"],
       "btnSound": "click", "Loading": "loader",
       "PrivacyPolicyUrl": "https://studio.example/privacy-policy.html"}]},
    {"name": "Click", "id": "click", "components": [{"type": "AudioSource", "clip": "click"}]},
    {"name": "Loader", "id": "loader", "components": [{"type": "SceneLoader", "minimumSeconds": 0}]},
    {"name": "Exit", "id": "exit", "active": false},
    {"name": "Privacy", "id": "privacy"},
    {"name": "Effects", "id": "fx"},
    {"name": "MainA", "id": "mainA", "active": false},
    {"name": "MainB", "id": "mainB", "active": false},
    {"name": "Levels", "id": "levels"},
    {"name": "Mode", "id": "mode", "active": false}
  ]})";
}

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.addScene("MainMenu", menuScene());
    w.addScene("MenuWithAds", menuScene(true));
    w.addScene("GamePlay", R"({"objects": [{"name": "Level"}]})");
  }
  // Can be called again within a test to stand for a later visit: the scene and its controller are
  // new, while the settings store keeps its values.
  void open(const char* scene = "MainMenu") {
    ASSERT_TRUE(w.loadScene(scene));
    w.frames(1);
  }
  // Reads the object's own active flag. The panels have no parents in this scene, so that is also
  // whether they are visible.
  bool shown(const char* name) { return w.findAny(name)->activeSelf(); }
  // Looked up on every call, since each load replaces the controller and a reference kept across
  // open() would point at the old one.
  MainMenuController& menu() { return *w.component<MainMenuController>("Menu"); }
  Settings& store() { return settingsOf(w.engine()); }
  int clicks() { return w.engine().service<AudioSystem>().countPlayed("click"); }
  // The key keeps this state over the following frames until it is set again, so back(true) means
  // held down and not pressed once.
  void back(bool held) { w.engine().service<BackKey>().held = held; }

  World w;
};

TEST_F(MainMenuTest, FreshInstallShowsTheNoticeOverTheMenuWithEffectsHidden) {
  open();
  EXPECT_TRUE(shown("MainA"));
  EXPECT_TRUE(shown("MainB"));
  EXPECT_FALSE(shown("Levels"));
  EXPECT_TRUE(shown("Privacy"));
  EXPECT_FALSE(shown("Effects"));
  EXPECT_FALSE(menu().Isprivacy);
  EXPECT_EQ(MainMenuController::instance(w.engine()).get(), &menu());
}

// Only 0 and 1 are acted on: 0 hides the effects under the notice and 1 hides the notice. With 2
// or -1 both objects stay shown, just as the scene file has them.
TEST_F(MainMenuTest, StoredPrivacyValueDecidesTheNotice) {
  struct Case {
    int stored;
    bool privacyShown, effectsShown;
  };
  for (Case c :
       {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{-1, true, true}}) {
    store().setInt(keys::Privacy, c.stored);
    open();
    EXPECT_EQ(shown("Privacy"), c.privacyShown) << "Privacy = " << c.stored;
    EXPECT_EQ(shown("Effects"), c.effectsShown) << "Privacy = " << c.stored;
  }
}

TEST_F(MainMenuTest, AcceptingOrOpeningThePolicyDealsWithTheNoticeForGood) {
  struct Case {
    const char* name;
    // Pointers to member functions let one loop run the same checks on each control.
    void (MainMenuController::*control)();
    int clicks;
    std::size_t urls;
  };
  for (Case c : {Case{"accept", &MainMenuController::PolicyAccept, 0, 0},
                 Case{"open the policy", &MainMenuController::OpenPrivacyUrl, 1, 1}}) {
    // Every case starts from a fresh install.
    w.engine().service<SettingsService>().store = std::make_shared<MemorySettings>();
    // The store was replaced just above, so this load sees no privacy value and shows the notice
    // again.
    open();
    // Drops anything played so far, so that clicks() counts only what the control itself plays.
    w.engine().service<AudioSystem>().clearPlayed();
    // The list of opened addresses belongs to the engine and grows from case to case, so only the
    // difference is compared.
    const std::size_t urlsBefore = w.engine().service<AppServices>().openedUrls().size();
    (menu().*c.control)();
    EXPECT_EQ(store().getInt(keys::Privacy), 1) << c.name;
    EXPECT_FALSE(shown("Privacy")) << c.name;
    EXPECT_TRUE(shown("Effects")) << c.name;
    EXPECT_EQ(clicks(), c.clicks) << c.name;
    auto& urls = w.engine().service<AppServices>().openedUrls();
    ASSERT_EQ(urls.size() - urlsBefore, c.urls) << c.name;
    if (c.urls) {
      EXPECT_EQ(urls.back(), "https://studio.example/privacy-policy.html");
    }

    // The second load reads the stored 1, which is what keeps the notice away on later visits.
    open();
    EXPECT_FALSE(shown("Privacy")) << c.name << ": the notice came back";
    EXPECT_TRUE(shown("Effects")) << c.name;
  }
}

// Declining changes the panels but writes no key, so the next load finds nothing stored and shows
// the notice again with the effects hidden.
TEST_F(MainMenuTest, DecliningClosesTheNoticeOnlyForThisVisit) {
  open();
  menu().PolicyDecline();
  EXPECT_FALSE(shown("Privacy"));
  EXPECT_TRUE(shown("Effects"));
  EXPECT_TRUE(shown("MainA"));
  EXPECT_FALSE(store().hasKey(keys::Privacy));
  EXPECT_EQ(clicks(), 1);

  open();
  EXPECT_TRUE(shown("Privacy"));
  EXPECT_FALSE(shown("Effects"));
}

// Each row gives the panels expected after one control. LevelsToModeBack is the one that shows two
// of them, the mode panel together with the main menu, and MainToLS the one that hides the
// effects.
TEST_F(MainMenuTest, PanelsSwitchAsEachControlSays) {
  struct Case {
    const char* name;
    void (MainMenuController::*control)();
    bool main, levels, mode, effects;
    int clicks;
  };
  // From the menu as it stands after the notice was accepted: menu and effects shown.
  const Case cases[] = {
      {"mainToLevesNext", &MainMenuController::mainToLevesNext, false, true, false, true, 1},
      {"MainToLS", &MainMenuController::MainToLS, false, true, false, false, 0},
      {"LSToMain", &MainMenuController::LSToMain, true, false, false, true, 0},
      {"LevelsToModeBack", &MainMenuController::LevelsToModeBack, true, false, true, true, 1},
  };
  store().setInt(keys::Privacy, 1);
  for (const Case& c : cases) {
    // Loads the menu afresh for each row, so the panels one control moved are not the starting
    // point of the next.
    open();
    w.engine().service<AudioSystem>().clearPlayed();
    (menu().*c.control)();
    EXPECT_EQ(shown("MainA") && shown("MainB"), c.main) << c.name;
    EXPECT_EQ(shown("Levels"), c.levels) << c.name;
    EXPECT_EQ(shown("Mode"), c.mode) << c.name;
    EXPECT_EQ(shown("Effects"), c.effects) << c.name;
    EXPECT_EQ(clicks(), c.clicks) << c.name;
  }
}

// The notice shown on a first run does not block the back key, unlike the same panel opened
// through mainToPrivacyNext.
TEST_F(MainMenuTest, BackKeyOpensTheExitDialogOnceUntilNo) {
  open();  // the first-run notice is up, yet the back key still works
  back(true);
  w.frames(3);
  EXPECT_TRUE(shown("Exit"));
  EXPECT_TRUE(menu().isback);

  // No both closes the dialog and clears isback, so a later press can open it again.
  menu().ExitNo();
  EXPECT_FALSE(shown("Exit"));
  EXPECT_FALSE(menu().isback);
  // A frame with the key up comes before the second press, and the dialog must stay closed during
  // it.
  back(false);
  w.frames(1);
  EXPECT_FALSE(shown("Exit"));
  back(true);
  w.frames(1);
  EXPECT_TRUE(shown("Exit"));
  EXPECT_TRUE(shown("Privacy")) << "the panels under the dialog stay as they were";
  EXPECT_FALSE(w.engine().quitRequested());
  // Opening the dialog alone must not ask to quit; only Yes does.
  menu().ExitYes();
  EXPECT_TRUE(w.engine().quitRequested());
}

TEST_F(MainMenuTest, TheExitDialogIsLatchedWhileTheBackKeyStaysHeld) {
  // Closed by anything but No while the key is still down, the dialog does not come straight
  // back: the latch holds until No.
  store().setInt(keys::Privacy, 1);
  open();
  back(true);
  w.frames(1);
  ASSERT_TRUE(shown("Exit"));
  // Hides the panel without going through ExitNo, so isback stays set and the held key has no
  // effect in the next three frames.
  w.findAny("Exit")->setActive(false);
  w.frames(3);
  EXPECT_FALSE(shown("Exit")) << "the dialog opened again every frame the key was held";
  EXPECT_TRUE(menu().isback);
}

TEST_F(MainMenuTest, BackKeyDoesNothingWhileTheNoticeOpenedFromTheMenuShows) {
  store().setInt(keys::Privacy, 1);
  open();
  menu().mainToPrivacyNext();
  EXPECT_TRUE(shown("Privacy"));
  EXPECT_FALSE(shown("Effects"));
  // The key stays down from here to the end of the test. It is ignored while the notice is up and
  // opens the dialog in the first frame after PrivacyToMainBack, with no new press.
  back(true);
  w.frames(2);
  EXPECT_FALSE(shown("Exit"));

  menu().PrivacyToMainBack();
  w.frames(1);
  EXPECT_TRUE(shown("Exit"));
}

// Declining has to lift the block on the back key just as PrivacyToMainBack does, or the exit
// dialog could not be reached after leaving the notice this way.
TEST_F(MainMenuTest, DecliningTheNoticeOpenedFromTheMenuLetsTheBackKeyWorkAgain) {
  store().setInt(keys::Privacy, 1);
  open();
  menu().mainToPrivacyNext();
  menu().PolicyDecline();
  EXPECT_EQ(store().getInt(keys::Privacy), 1) << "declining never takes an acceptance back";
  back(true);
  w.frames(1);
  EXPECT_TRUE(shown("Exit"));
}

TEST_F(MainMenuTest, StartingPlayLoadsGamePlayBehindTheLoaderAndStoresNothing) {
  store().setInt(keys::Privacy, 1);
  // A level chosen earlier is put in the store to show that starting play passes it on unchanged.
  store().setInt(keys::LevelNumber, 4);
  open();
  menu().levelsToGamePlay();
  EXPECT_EQ(clicks(), 1);
  // The loader is part of the menu scene, so its state is read before the frame that switches to
  // GamePlay.
  auto* loader = w.component<SceneLoader>("Loader");
  EXPECT_TRUE(loader->loading);
  EXPECT_EQ(loader->sceneName, "GamePlay");
  w.frames(1);
  EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
  EXPECT_EQ(store().getInt(keys::LevelNumber), 4);
  EXPECT_EQ(store().getInt(keys::Privacy), 1);
  // The privacy value and level number were stored by the test itself; none of these other keys
  // may appear as a side effect of starting play.
  for (const char* key :
       {keys::LevelCompleted, keys::SceneNumber, keys::GSound, keys::GMusic, "levels_0_0"})
    EXPECT_FALSE(store().hasKey(key)) << key;
}

TEST_F(MainMenuTest, StartingPlayAsksForTheLoadingAdvertisementWhenThereIsAController) {
  open("MenuWithAds");
  auto* ads = w.component<AdsManager>("Ads");
  ASSERT_NE(ads, nullptr);
  // The request is recorded during the call itself, so it is checked without running a frame,
  // while the ads object's scene is still loaded.
  menu().levelsToGamePlay();
  EXPECT_EQ(ads->requested, (std::vector<adLocation>{adLocation::Loading}));
}

TEST_F(MainMenuTest, EveryLoadOfTheMenuRegistersItsNewController) {
  open();
  MainMenuController* first = &menu();
  EXPECT_EQ(MainMenuController::instance(w.engine()).get(), first);
  open();
  // The new instance is compared with the controller now in the scene and not with the first
  // pointer, because a new object may be given the address of a freed one.
  EXPECT_NE(MainMenuController::instance(w.engine()).get(), nullptr);
  EXPECT_EQ(MainMenuController::instance(w.engine()).get(), &menu());
}

// The controller that comes first in the scene stays registered, and the later one takes its whole
// object with it, so Menu2 can no longer be found after the frame run by open().
TEST_F(MainMenuTest, ASecondControllerInTheSameSceneRemovesItsObject) {
  w.addScene("Twice", R"({"objects": [
    {"name": "Menu", "components": [{"type": "MainMenuController"}]},
    {"name": "Menu2", "components": [{"type": "MainMenuController"}]}]})");
  open("Twice");
  EXPECT_EQ(w.findAny("Menu2"), nullptr);
  EXPECT_EQ(MainMenuController::instance(w.engine()).get(), &menu());
}

}  // namespace
