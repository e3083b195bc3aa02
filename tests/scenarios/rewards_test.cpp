// What playing earns, on the real scenes: level 1 played to completion from a fresh store pays
// its stars and cash as the rewards table says, shows them on the completion dialog, and a replay
// pays the replay amount; the stars then show on the main menu and on level 1's tile.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "levelplay/earnings.h"
#include "levelplay/game_manager.h"
#include "levelplay/level_rewards.h"
#include "platform/settings/settings.h"
#include "platform/ui/text.h"
#include "player/auto_pilot.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

const std::string Dialog = "GameCanvas/LevelCompleteDialog/Panel/";

struct Rewards : ::testing::Test {
  World world;
  void SetUp() override {
    connectGameInput(world.engine());
    store().setInt("Privacy", 1);  // the menu's notice and the consent question are answered
    store().setInt("ConsentSet", 1);
  }

  GameObject* path(const std::string& p) { return world.findPath(p); }
  bool shown(const std::string& p) {
    GameObject* o = path(p);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& p) {
    GameObject* o = path(p);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + p + ">";
  }
  void click(const std::string& p) { world.clickPath(p); }
  Settings& store() { return settingsOf(world.engine()); }
  LevelRewards* rewards() { return LevelRewards::instance(world.engine()).get(); }
  int filledStars() {
    int n = 0;
    for (int k = 0; k < 3; ++k) n += shown(Dialog + "Stars/Star " + std::to_string(k) + "/Full");
    return n;
  }

  // The game's own driver plays the level now loaded; then the dialog has its stars and cash.
  void playToCompletion() {
    auto& outcome = world.engine().service<AutoplayOutcome>();
    outcome.code = -1;
    world.engine().createObject("Pilot").addComponent<AutoPilot>();
    for (int i = 0; i < 60 * 120 && outcome.code < 0; ++i) world.frames(1);
    ASSERT_EQ(outcome.code, 0) << outcome.text;
    world.seconds(4.0);  // stars in turn, then the cash counting up
  }
  void startLevel1() {
    store().setInt("Level_Number", 1);
    ASSERT_TRUE(world.loadScene("GamePlay"));
    world.frames(2);
    click("GameCanvas/Objective_Dialouge/Panel/OK");
  }
};

TEST_F(Rewards, LevelOneFromAFreshStorePaysItsStarsAndAReplayPaysTheReplayAmount) {
  startLevel1();
  LevelRewards* table = rewards();
  ASSERT_NE(table, nullptr);
  const int first = table->FirstBase, perStar = table->PerStar, replay = table->ReplayCash;
  EXPECT_FALSE(shown(Dialog + "Stars/Star 0/Full"));
  playToCompletion();
  ASSERT_TRUE(shown("GameCanvas/LevelCompleteDialog"));

  // The driver parks without a hit and well within the par time: all three stars.
  const int stars = rewards()->lastStars();
  EXPECT_EQ(stars, 3);
  EXPECT_EQ(store().getInt("Level_Stars_0_0"), stars);
  EXPECT_EQ(store().getInt("Cash"), first + perStar * stars);
  EXPECT_EQ(filledStars(), stars);
  EXPECT_EQ(text(Dialog + "Cash"), "+ $ " + std::to_string(first + perStar * stars));
  EXPECT_EQ(text(Dialog + "Hits"), "HITS 0");
  EXPECT_EQ(text(Dialog + "Time"), "TIME " + clockText(rewards()->playTime()));
  EXPECT_GT(rewards()->playTime(), 5.0f);

  // Retry plays it again (straight from the driver's seat, no briefing): three stars once more
  // improve nothing, so only the replay amount.
  click(Dialog + "Retry");
  world.seconds(0.5);
  playToCompletion();
  EXPECT_EQ(store().getInt("Level_Stars_0_0"), 3);
  EXPECT_EQ(store().getInt("Cash"), first + perStar * stars + replay);
  EXPECT_EQ(text(Dialog + "Cash"), "+ $ " + std::to_string(replay));
  EXPECT_EQ(filledStars(), 3);

  // The menu counts the stars, and level 1's tile shows them.
  click(Dialog + "Menu");
  world.seconds(0.5);
  ASSERT_EQ(world.engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(text("MenuCanvas/Title/StarsTotal/Count"), "3 / 30");
  click("MenuCanvas/MenuButtons/Play");
  click("MenuCanvas/ModeSelection/Panel/Career");
  const std::string tiles = "MenuCanvas/LevelSelection/Panel/";
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(shown(tiles + "Level 1/Stars/Star " + std::to_string(k) + "/Full")) << k;
    EXPECT_TRUE(shown(tiles + "Level 2/Stars/Star " + std::to_string(k))) << k;  // open, none yet
    EXPECT_FALSE(shown(tiles + "Level 2/Stars/Star " + std::to_string(k) + "/Full")) << k;
  }
  EXPECT_FALSE(shown(tiles + "Level 3/Stars"));  // locked: its lock, no stars
  EXPECT_EQ(world.log().errorCount(), 0);
}

// Damaged stored values: one error line each, a safe value used, the level still pays.
TEST_F(Rewards, ADamagedStarsKeyAndNegativeCashReadAsNothingAndTheLevelStillPays) {
  store().setInt("Level_Stars_0_0", 9);
  store().setInt("Cash", -20);
  startLevel1();
  const int first = rewards()->FirstBase, perStar = rewards()->PerStar;
  playToCompletion();
  EXPECT_EQ(world.log().count("rewards: Level_Stars_0_0 holds 9, not 0 to 3; reading 0"), 1);
  EXPECT_EQ(world.log().count("rewards: Cash holds -20, below 0; reading 0"), 1);
  EXPECT_EQ(store().getInt("Level_Stars_0_0"), 3);
  EXPECT_EQ(store().getInt("Cash"), first + perStar * 3);
}

}  // namespace
