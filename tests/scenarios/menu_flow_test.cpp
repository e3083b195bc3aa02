// The player's way in, as clicks on the real scenes: splash, the privacy notice, the menu, mode
// and level selection with only level 1 open, and Next starting level 1; then back to the menu
// after completing it, with level 2 unlocked.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "levelplay/game_manager.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "player/auto_pilot.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Fixture for driving the real scenes through touch, mouse and keys. Objects are named by scene
// path and looked up again at each use, so a helper still works after a scene change, when a kept
// pointer would refer to the scene left behind. Each test loads its own first scene.
struct Flow : ::testing::Test {
  World world;
  // Connected before any test loads a scene, so the first frame of that scene already has its
  // input.
  void SetUp() override { connectGameInput(world.engine()); }

  GameObject* path(const std::string& p) { return world.findPath(p); }
  // Presses and releases the mouse over the centre of an object's rectangle, as a player would.
  void click(const std::string& p) { world.clickPath(p); }
  // Runs a frame first, so the position is measured after whatever the previous step changed. An
  // object that is missing or has no centre gives (-1, -1), which hold and drag recognise by the
  // negative x.
  glm::vec2 centreOf(const std::string& p) {
    world.frames(1);
    GameObject* o = path(p);
    return o ? world.centreOf(*o).value_or(glm::vec2(-1.0f)) : glm::vec2(-1.0f);
  }
  // Holds a finger on an on-screen control for a while.
  void hold(const std::string& p, double seconds, int finger) {
    const glm::vec2 at = centreOf(p);
    // A failed ASSERT leaves only this helper, before any touch is sent; the calling test goes on
    // to its next line.
    ASSERT_GE(at.x, 0.0f) << p;
    auto& input = world.engine().service<Input>();
    // Began and Ended carry the same finger number, so the two make one touch; the time run
    // between them is the time the control is held.
    input.injectTouch(finger, at, TouchPhase::Began);
    world.seconds(seconds);
    input.injectTouch(finger, at, TouchPhase::Ended);
    world.frames(2);
  }
  // Puts a finger on an on-screen control, drags it by `by` pixels and holds it there a while.
  void drag(const std::string& p, glm::vec2 by, double seconds, int finger) {
    const glm::vec2 at = centreOf(p);
    ASSERT_GE(at.x, 0.0f) << p;
    auto& input = world.engine().service<Input>();
    input.injectTouch(finger, at, TouchPhase::Began);
    world.frames(1);
    // The move is sent once and the finger then rests at the new place until Ended, so the control
    // has to keep its deflection without further events. Pixel y grows downwards: {0, -100} pushes
    // a stick up.
    input.injectTouch(finger, at + by, TouchPhase::Moved);
    world.seconds(seconds);
    input.injectTouch(finger, at + by, TouchPhase::Ended);
    world.frames(2);
  }
  // A missing object counts as not shown. After renaming something in a scene, check the
  // EXPECT_FALSE paths by hand, since they hold for a path that no longer exists too.
  bool shown(const std::string& p) {
    GameObject* o = path(p);
    return o && o->activeInHierarchy();
  }
  Settings& store() { return settingsOf(world.engine()); }
};

TEST_F(Flow, FromTheSplashToLevelOneAndBackWithLevelTwoOpen) {
  ASSERT_TRUE(world.loadScene("Splash"));
  // No click here: the splash has to move on to the menu by itself within this time.
  world.seconds(3.5);
  ASSERT_EQ(world.engine().activeSceneName(), "MainMenu");
  // A first run asks for advertising consent first, over the privacy notice.
  ASSERT_TRUE(shown("Ads/ConsentCanvas/ConsentPanel"));
  click("Ads/ConsentCanvas/ConsentPanel/Panel/Accept");
  EXPECT_EQ(store().getInt("ConsentSet"), 1);
  EXPECT_FALSE(shown("Ads/ConsentCanvas/ConsentPanel"));
  EXPECT_TRUE(shown("MenuCanvas/PrivacyPanel"));
  EXPECT_FALSE(shown("Effects"));
  click("MenuCanvas/PrivacyPanel/Panel/Accept");
  EXPECT_EQ(store().getInt("Privacy"), 1);
  EXPECT_FALSE(shown("MenuCanvas/PrivacyPanel"));
  EXPECT_TRUE(shown("Effects"));

  click("MenuCanvas/MenuButtons/Play");
  EXPECT_TRUE(shown("MenuCanvas/ModeSelection"));
  click("MenuCanvas/ModeSelection/Panel/Career");
  ASSERT_TRUE(shown("MenuCanvas/LevelSelection"));
  // Finds the button afresh on each call, because it is used again at the end of the test, after
  // the menu scene has been left and loaded anew.
  auto interactable = [&](int n) {
    return path("MenuCanvas/LevelSelection/Panel/Level " + std::to_string(n))
        ->getComponent<Button>()
        ->interactable;
  };
  EXPECT_TRUE(interactable(1));
  for (int n = 2; n <= 10; ++n) EXPECT_FALSE(interactable(n)) << n;
  EXPECT_TRUE(shown("MenuCanvas/LevelSelection/Panel/Level 2/Lock"));
  EXPECT_FALSE(shown("MenuCanvas/LevelSelection/Panel/Level 1/Lock"));
  click("MenuCanvas/LevelSelection/Panel/Level 2");  // locked: the lock says what opens it
  // The press on the locked level has stored nothing; the press on level 1 below is what changes
  // this value.
  EXPECT_EQ(store().getInt("Level_Number"), 0);
  EXPECT_EQ(path("MenuCanvas/LevelSelection/Panel/Hint")->getComponent<Text>()->text,
            "Level 2 is locked: finish level 1 to open it.");
  click("MenuCanvas/LevelSelection/Panel/Level 1");
  EXPECT_EQ(store().getInt("Level_Number"), 1);
  click("MenuCanvas/LevelSelection/Panel/Next");
  EXPECT_TRUE(shown("MenuCanvas/LoadingScreen"));  // seen for a moment, then the level
  world.seconds(0.5);
  ASSERT_EQ(world.engine().activeSceneName(), "GamePlay");
  gameManager* gm = gameManager::instance(world.engine()).get();
  ASSERT_NE(gm, nullptr);
  // The stored Level_Number counts from 1, while LevelNumber and AllLevelsData count from 0, so
  // level 1 is index 0 here.
  EXPECT_EQ(gm->LevelNumber, 0);
  EXPECT_TRUE(gm->AllLevelsData[0].Levels->activeInHierarchy());

  world.engine().createObject("Pilot").addComponent<AutoPilot>();
  // The outcome code stays below 0 until the run is decided, and 0 means completed. The cap of 60
  // * 120 = 7200 frames, two minutes at 60 frames a second, ends the loop if the driver gets
  // stuck, and the ASSERT then fails on the negative code.
  for (int i = 0; i < 60 * 120 && world.engine().service<AutoplayOutcome>().code < 0; ++i)
    world.frames(1);
  ASSERT_EQ(world.engine().service<AutoplayOutcome>().code, 0);
  EXPECT_EQ(store().getInt("Level_Number"), 2);
  click("GameCanvas/LevelCompleteDialog/Panel/Menu");
  world.seconds(0.5);
  ASSERT_EQ(world.engine().activeSceneName(), "MainMenu");
  EXPECT_FALSE(shown("MenuCanvas/PrivacyPanel"));  // accepted once, gone for good
  click("MenuCanvas/MenuButtons/Play");
  click("MenuCanvas/ModeSelection/Panel/Career");
  EXPECT_TRUE(interactable(2));
  EXPECT_FALSE(interactable(3));
  EXPECT_TRUE(shown("MenuCanvas/LevelSelection/Panel/Level 1/Done"));  // completed: a tick
  EXPECT_FALSE(shown("MenuCanvas/LevelSelection/Panel/Level 2/Done"));
  EXPECT_FALSE(shown("MenuCanvas/LevelSelection/Panel/Level 2/Lock"));
}

TEST_F(Flow, TheOnScreenControlsWalkToTheCarAndDriveIt) {
  // The level is stored before the scene is loaded, standing in for the choice made in level
  // selection.
  store().setInt("Level_Number", 1);
  ASSERT_TRUE(world.loadScene("GamePlay"));
  click("GameCanvas/Objective_Dialouge/Panel/OK");
  EXPECT_TRUE(shown("GameCanvas/JoyStick"));
  // The car door is straight ahead: the stick pushed up, still held on arrival.
  drag("GameCanvas/JoyStick/Stick", {0.0f, -100.0f}, 3.0, 0);
  world.seconds(0.5);
  ASSERT_TRUE(shown("Levels/Level 1/Missions/Driving/Car"));
  EXPECT_TRUE(shown("GameCanvas/Car_Hud"));
  EXPECT_FALSE(shown("GameCanvas/JoyStick"));
  GameObject* car = path("Levels/Level 1/Missions/Driving/Car");
  // The car drives off towards +Z, so the growth of z from here measures both the waiting and the
  // driving.
  const float startZ = car->transform().position().z;
  world.seconds(1.0);  // the finger that walked here was lifted over a hidden pad: the car waits
  EXPECT_NEAR(car->transform().position().z, startZ, 0.2f);
  // A different finger from the one that held the stick, so this press owes nothing to the earlier
  // touch.
  hold("GameCanvas/Car_Hud/Pedals/Throttle", 2.0, 1);
  EXPECT_GT(car->transform().position().z, startZ + 4.0f);
}

// Escape, as the keyboard gives it: down for a frame or two, then up.
struct BackKeyFlow : Flow {
  // Waits for frames after the release as well as the press, so that two calls in a row count as
  // two separate presses.
  void escape() {
    auto& input = world.engine().service<Input>();
    input.injectKey(KeyCode::Escape, true);
    world.frames(2);
    input.injectKey(KeyCode::Escape, false);
    world.frames(2);
  }
};

TEST_F(BackKeyFlow, PausesAndResumesALevelAndSkipsNothingElse) {
  store().setInt("Level_Number", 1);
  ASSERT_TRUE(world.loadScene("GamePlay"));
  world.seconds(0.5);
  // A copy taken half a second in, while the objective is still being typed; it must not grow with
  // the label.
  const std::string typed =
      path("GameCanvas/Objective_Dialouge/Panel/Text")->getComponent<Text>()->text;
  click("GameCanvas/Objective_Dialouge");  // a press beside the button shows the whole objective
  world.frames(2);
  const std::string full =
      path("GameCanvas/Objective_Dialouge/Panel/Text")->getComponent<Text>()->text;
  // More than 20 further characters show that the typing was still under way when the press came;
  // with the text already complete, the press would prove nothing.
  EXPECT_GT(full.size(), typed.size() + 20);
  EXPECT_EQ(full, gameManager::instance(world.engine())->objective_text);
  EXPECT_TRUE(shown("GameCanvas/Objective_Dialouge")) << "the press only skips the typing";
  click("GameCanvas/Objective_Dialouge/Panel/OK");
  world.seconds(0.5);
  EXPECT_TRUE(shown("GameCanvas/HUD/KeyboardHint")) << "the first level shows the keys";

  escape();
  EXPECT_TRUE(shown("GameCanvas/PauseDialog"));
  EXPECT_EQ(world.engine().time().timeScale, 0.0f);
  EXPECT_FALSE(shown("GameCanvas/HUD/KeyboardHint"));
  escape();
  EXPECT_FALSE(shown("GameCanvas/PauseDialog"));
  EXPECT_EQ(world.engine().time().timeScale, 1.0f);
  // The level carries on as started, rather than going back to its briefing.
  EXPECT_TRUE(gameManager::instance(world.engine())->IsGameStart);
  world.seconds(21.0);
  EXPECT_FALSE(shown("GameCanvas/HUD/KeyboardHint")) << "gone after its time";
}

TEST_F(BackKeyFlow, NoKeyboardHintBeyondTheFirstLevel) {
  store().setInt("Level_Number", 2);
  ASSERT_TRUE(world.loadScene("GamePlay"));
  click("GameCanvas/Objective_Dialouge/Panel/OK");
  world.seconds(1.0);
  EXPECT_FALSE(shown("GameCanvas/HUD/KeyboardHint"));
}

TEST_F(BackKeyFlow, GoesBackOneScreenInTheMenusAndAsksToQuitOnlyOnTheMainMenu) {
  // Both answers are stored beforehand, so neither the consent panel nor the privacy notice covers
  // the menu.
  store().setInt("Privacy", 1);
  store().setInt("ConsentSet", 1);
  ASSERT_TRUE(world.loadScene("MainMenu"));
  world.frames(2);
  click("MenuCanvas/MenuButtons/Play");
  click("MenuCanvas/ModeSelection/Panel/Career");
  ASSERT_TRUE(shown("MenuCanvas/LevelSelection"));
  escape();
  EXPECT_FALSE(shown("MenuCanvas/LevelSelection"));
  EXPECT_TRUE(shown("MenuCanvas/ModeSelection"));
  EXPECT_FALSE(shown("MenuCanvas/ExitPanel"));
  escape();
  EXPECT_FALSE(shown("MenuCanvas/ModeSelection"));
  EXPECT_TRUE(shown("MenuCanvas/MenuButtons"));
  EXPECT_FALSE(shown("MenuCanvas/ExitPanel"));
  escape();
  EXPECT_TRUE(shown("MenuCanvas/ExitPanel"));
  escape();  // closes the question, as No does
  EXPECT_FALSE(shown("MenuCanvas/ExitPanel"));
  EXPECT_FALSE(world.engine().quitRequested());
  escape();
  EXPECT_TRUE(shown("MenuCanvas/ExitPanel")) << "and asks again";
}

TEST_F(Flow, TheMinimapKeepsItsSquareCornerOnAnyScreen) {
  store().setInt("Level_Number", 1);
  ASSERT_TRUE(world.loadScene("GamePlay"));
  auto* cam = path("GameCanvas/HUD/Map/MinimapCamera")->getComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1560), glm::ivec2(2340, 1080)}) {
    // Changes the size within one running scene, so the viewport has to be worked out again and
    // not just once at loading.
    world.engine().service<RenderSystem>().setFramebufferSize(size);
    world.frames(2);
    const glm::vec4 v = cam->viewportRect;
    // The viewport is held as fractions of the screen, x and y for its corner and z and w for its
    // size, so each is multiplied by the matching side to give pixels.
    const float w = v.z * static_cast<float>(size.x), h = v.w * static_cast<float>(size.y);
    // Sizes follow the shorter side, with 720 as the unit: 1280x720 and 720x1560 both give 1, a
    // map of 200 pixels and a margin of 14; 2340x1080 gives 1.5, so 300 and 21.
    const float scale = static_cast<float>(std::min(size.x, size.y)) / 720.0f;
    EXPECT_NEAR(w, 200.0f * scale, 0.5f) << size.x;
    EXPECT_NEAR(h, w, 0.5f) << size.x;
    // The map's far edge in x stops one margin short of the screen: at 2340 wide that is 2340 - 21
    // = 2319.
    EXPECT_NEAR((v.x + v.z) * static_cast<float>(size.x),
                static_cast<float>(size.x) - 14.0f * scale, 0.5f);
    EXPECT_NEAR((v.y + v.w) * static_cast<float>(size.y),
                static_cast<float>(size.y) - 14.0f * scale, 0.5f);
  }
}

}  // namespace

namespace {

TEST_F(BackKeyFlow, TheEffectsButtonOpensTheShowcaseAndTheBackKeyReturns) {
  store().setInt("Privacy", 1);
  store().setInt("ConsentSet", 1);
  ASSERT_TRUE(world.loadScene("MainMenu"));
  world.frames(2);
  click("MenuCanvas/Extras");
  world.seconds(1.0);
  ASSERT_EQ(world.engine().activeSceneName(), "Showcase");
  escape();
  world.seconds(1.0);
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
}

}  // namespace
