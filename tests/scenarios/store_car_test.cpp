// Buying and selecting car 3 in the showroom, pressing Play, and driving level 1 in it with the
// game's own driver; and the same car from the command line with --autoplay.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "cars/car_body.h"
#include "levelplay/game_manager.h"
#include "platform/input/input.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_system.h"
#include "player/auto_pilot.h"
#include "support/kerbside_run.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct StoreToLevel : ::testing::Test {
  World world;
  void SetUp() override { connectGameInput(world.engine()); }
  void click(const std::string& p) { world.clickPath(p); }
};

TEST_F(StoreToLevel, BuyAndSelectCarThreeThenPlayLevelOneInIt) {
  // The settings go in before the menu loads. With the notice and the consent question already
  // answered, the first click can go straight to the Store button.
  Settings& s = settingsOf(world.engine());
  s.setInt("Privacy", 1);
  s.setInt("ConsentSet", 1);  // the advertising consent question is answered too
  s.setInt("Cash", 5000);
  s.setInt("Level_Number", 1);
  ASSERT_TRUE(world.loadScene("MainMenu"));
  world.frames(2);
  const std::string P = "MenuCanvas/StorePanel/", Row = P + "BottomPanel/Content/Buttons/";
  click("MenuCanvas/MenuButtons/Store");
  // Three steps along the showroom bring up car 3, the index that EquipedItem must hold after
  // Select.
  for (int i = 0; i < 3; ++i) click(P + "Next");
  click(Row + "Buy");
  click(P + "ConfirmBuy/Panel/Yes");
  click(Row + "Select");
  // The purchase takes 4500 from the 5000 put in above, so 500 is left.
  EXPECT_EQ(s.getInt("Cash"), 500);
  EXPECT_EQ(s.getInt("EquipedItem"), 3);
  click(Row + "Play");
  world.seconds(0.5);
  ASSERT_EQ(world.engine().activeSceneName(), "GamePlay");
  gameManager* gm = gameManager::instance(world.engine()).get();
  ASSERT_NE(gm, nullptr);
  // The stored Level_Number counts from 1 and LevelNumber from 0, so level 1 is entry 0 of
  // AllLevelsData.
  EXPECT_EQ(gm->LevelNumber, 0);

  world.engine().createObject("Pilot").addComponent<AutoPilot>();
  GameObject* car = gm->AllLevelsData[0].Levels->findPath("Missions/Driving/Car");
  ASSERT_NE(car, nullptr);
  bool drovePastStart = false;
  glm::vec3 start(0.0f);
  bool driving = false;
  // A code below 0 means the driver is still at work. The cap of 7200 frames, two minutes at 60 a
  // second, ends a run that never finishes.
  for (int i = 0; i < 60 * 120 && world.engine().service<AutoplayOutcome>().code < 0; ++i) {
    world.frames(1);
    // The level begins on foot with the car inactive, so its start position and shown model are
    // read on the first frame it is active.
    if (!driving && car->activeInHierarchy()) {
      driving = true;
      start = car->transform().position();
      EXPECT_EQ(car->getComponent<CarBody>()->shownModel(), 3);
    }
    // Ten metres from that start shows the car really drove, which the outcome code alone would
    // not tell.
    if (driving && glm::distance(car->transform().position(), start) > 10.0f) drovePastStart = true;
  }
  EXPECT_TRUE(driving);
  EXPECT_TRUE(drovePastStart);
  EXPECT_EQ(world.engine().service<AutoplayOutcome>().code, 0);
  // Completing level 1 moves the stored level on to 2.
  EXPECT_EQ(s.getInt("Level_Number"), 2);
}

TEST(StoreToLevelCommandLine, AutoplayDrivesLevelOneInTheChosenCar) {
  TempDir data;
  const std::string dir = " --data-dir " + data.path().string();
  // The choice passes between two separate runs only through the data directory, so both must be
  // given the same one.
  EXPECT_EQ(runKerbside("settings set EquipedItem 3" + dir).code, 0);
  const Outcome r = runKerbside("--headless --level 1 --autoplay" + dir);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("CarBody: driving car 3 (Sports car)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("autoplay: level 1 completed"), std::string::npos) << r.out;
}

}  // namespace
