// Two levels played at once in one process, each in an engine of its own (the benchmarks run
// levels so): the game's code in each engine finds its own level controller, missions and car,
// never the other engine's, and the game's own driver completes both.
#include <gtest/gtest.h>

#include <string>

#include "levelplay/game_manager.h"
#include "player/auto_pilot.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Played {
  World world;
  gameManager* gm = nullptr;

  void start(int level) {
    gm = startLevel(world, level);
    world.engine().createObject("Pilot").addComponent<AutoPilot>();
  }
  const AutoplayOutcome& outcome() { return world.engine().service<AutoplayOutcome>(); }
  bool over() { return outcome().code >= 0; }
};

TEST(TwoEngines, EachPlaysItsOwnLevelToTheEnd) {
  Played first, second;
  first.start(1);
  ASSERT_NE(first.gm, nullptr);
  first.world.frames(120);  // under way when the second engine starts its level
  second.start(3);
  ASSERT_NE(second.gm, nullptr);
  EXPECT_NE(second.gm, first.gm) << "the second engine's level found the first engine's controller";
  EXPECT_EQ(second.gm->LevelNumber, 2);
  EXPECT_EQ(first.gm->LevelNumber, 0);

  // A frame of one, then a frame of the other, until both are over.
  for (int f = 0; f < 60 * 300 && !(first.over() && second.over()); ++f) {
    if (!first.over()) first.world.frames(1);
    if (!second.over()) second.world.frames(1);
  }
  for (auto [played, level] : {std::pair{&first, 1}, std::pair{&second, 3}}) {
    ASSERT_TRUE(played->over()) << "level " << level << " did not end";
    EXPECT_EQ(played->outcome().code, kAutoplayCompleted) << played->outcome().text;
    EXPECT_EQ(played->outcome().text.rfind(
                  "autoplay: level " + std::to_string(level) + " completed (parked in the bay", 0),
              0u)
        << played->outcome().text;
  }
}

}  // namespace
