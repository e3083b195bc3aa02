// What an --autoplay run's exit code says: 0 only for a completed level. A run whose time ran out
// first says so, and a covered window does not stop the game's own driver.
#include <gtest/gtest.h>

#include "platform/services/app_lifecycle.h"
#include "player/auto_pilot.h"
#include "support/kerbside_run.h"
#include "support/level_start.h"
#include "support/world.h"

namespace kb {
namespace {

TEST(AutoplayExit, ARunThatEndsBeforeTheLevelIsCompletedIsNotASuccess) {
  test::TempDir data;
  const std::string dir = " --data-dir " + data.path().string();
  for (const char* limit : {" --seconds 2", " --frames 30"}) {
    const test::Outcome r = test::runKerbside("--headless --level 1 --autoplay" + std::string(limit) + dir);
    EXPECT_EQ(r.code, kAutoplayOutOfTime) << limit << "\n" << r.out;
    EXPECT_NE(r.out.find("autoplay: the run ended before the level was completed"), std::string::npos) << r.out;
  }
}

TEST(AutoplayExit, TheDriverPlaysOnWhenTheWindowLosesFocus) {
  test::World world;
  ASSERT_NE(test::startLevel(world, 1), nullptr);
  world.engine().createObject("Pilot").addComponent<AutoPilot>();
  world.frames(2);
  auto& lifecycle = world.engine().service<AppLifecycle>();
  lifecycle.setFocused(false);  // as the window loop reports a covered window
  const double before = world.engine().time().time;
  world.seconds(1.0);
  EXPECT_TRUE(lifecycle.focused());
  EXPECT_GT(world.engine().time().time, before + 0.5) << "game time stopped: the game paused";
}

}  // namespace
}  // namespace kb
