// The player's way in, as clicks on the real scenes: splash, the privacy notice, the menu, mode
// and level selection with only level 1 open, and Next starting level 1; then back to the menu
// after completing it, with level 2 unlocked.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "levelplay/game_manager.h"
#include "platform/input/input.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "player/auto_pilot.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Flow : ::testing::Test {
  World world;
  void SetUp() override { connectGameInput(world.engine()); }

  GameObject* path(const std::string& p) {
    GameObject* found = nullptr;
    for (const auto* roots : {&world.engine().survivors(), &world.engine().sceneRoots()})
      for (auto& r : *roots)
        if (p == r->name)
          found = r.get();
        else if (p.rfind(r->name + "/", 0) == 0)
          if (GameObject* o = r->findPath(p.substr(r->name.size() + 1))) found = o;
    return found;
  }
  // Presses and releases the mouse over the centre of an object's rectangle, as a player would.
  void click(const std::string& p) {
    GameObject* target = path(p);
    ASSERT_NE(target, nullptr) << p;
    ASSERT_TRUE(target->activeInHierarchy()) << p;
    world.frames(1);  // lay the interface out
    glm::vec2 centre(-1.0f);
    for (const UiNode& n : world.engine().service<UiSystem>().layout())
      if (n.object == target) centre = {n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
    ASSERT_GE(centre.x, 0.0f) << p << " is not laid out";
    auto& input = world.engine().service<Input>();
    input.injectPointer(centre, 0, true);
    world.frames(2);
    input.injectPointer(centre, 0, false);
    world.frames(2);
  }
  glm::vec2 centreOf(const std::string& p) {
    world.frames(1);
    for (const UiNode& n : world.engine().service<UiSystem>().layout())
      if (n.object == path(p)) return {n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
    return glm::vec2(-1.0f);
  }
  // Holds a finger on an on-screen control for a while.
  void hold(const std::string& p, double seconds, int finger) {
    const glm::vec2 at = centreOf(p);
    ASSERT_GE(at.x, 0.0f) << p;
    auto& input = world.engine().service<Input>();
    input.injectTouch(finger, at, TouchPhase::Began);
    world.seconds(seconds);
    input.injectTouch(finger, at, TouchPhase::Ended);
    world.frames(2);
  }
  bool shown(const std::string& p) {
    GameObject* o = path(p);
    return o && o->activeInHierarchy();
  }
  Settings& store() { return settingsOf(world.engine()); }
};

TEST_F(Flow, FromTheSplashToLevelOneAndBackWithLevelTwoOpen) {
  ASSERT_TRUE(world.loadScene("Splash"));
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
  auto interactable = [&](int n) {
    return path("MenuCanvas/LevelSelection/Panel/Level " + std::to_string(n))
        ->getComponent<Button>()
        ->interactable;
  };
  EXPECT_TRUE(interactable(1));
  for (int n = 2; n <= 10; ++n) EXPECT_FALSE(interactable(n)) << n;
  click("MenuCanvas/LevelSelection/Panel/Level 2");  // locked: nothing happens
  EXPECT_EQ(store().getInt("Level_Number"), 0);
  click("MenuCanvas/LevelSelection/Panel/Level 1");
  EXPECT_EQ(store().getInt("Level_Number"), 1);
  click("MenuCanvas/LevelSelection/Panel/Next");
  EXPECT_TRUE(shown("MenuCanvas/LoadingScreen"));  // seen for a moment, then the level
  world.seconds(0.5);
  ASSERT_EQ(world.engine().activeSceneName(), "GamePlay");
  gameManager* gm = gameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->LevelNumber, 0);
  EXPECT_TRUE(gm->AllLevelsData[0].Levels->activeInHierarchy());

  world.engine().createObject("Pilot").addComponent<AutoPilot>();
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
}

TEST_F(Flow, TheOnScreenControlsWalkToTheCarAndDriveIt) {
  store().setInt("Level_Number", 1);
  ASSERT_TRUE(world.loadScene("GamePlay"));
  click("GameCanvas/Objective_Dialouge/Panel/OK");
  EXPECT_TRUE(shown("GameCanvas/JoyStick"));
  hold("GameCanvas/JoyStick/Up", 3.0, 0);  // the car door is straight ahead; still held on arrival
  world.seconds(0.5);
  ASSERT_TRUE(shown("Levels/Level 1/Missions/Driving/Car"));
  EXPECT_TRUE(shown("GameCanvas/Car_Hud"));
  EXPECT_FALSE(shown("GameCanvas/JoyStick"));
  GameObject* car = path("Levels/Level 1/Missions/Driving/Car");
  const float startZ = car->transform().position().z;
  world.seconds(1.0);  // the finger that walked here was lifted over a hidden pad: the car waits
  EXPECT_NEAR(car->transform().position().z, startZ, 0.2f);
  hold("GameCanvas/Car_Hud/Throttle", 2.0, 1);
  EXPECT_GT(car->transform().position().z, startZ + 4.0f);
}

}  // namespace
