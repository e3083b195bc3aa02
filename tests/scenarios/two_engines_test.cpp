// Two levels played at once in one process, each in an engine of its own (the benchmarks run
// levels so): the game's code in each engine finds its own level controller, missions and car,
// never the other engine's, and each level plays out exactly as it does alone.
#include <gtest/gtest.h>

#include <string>

#include "levelplay/game_manager.h"
#include "player/auto_pilot.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

constexpr int kMostFrames = 60 * 300;

// A level with the game's own driver in it.
struct Played {
  World world;
  gameManager* gm = nullptr;
  int frames = 0;

  void start(int level) {
    gm = startLevel(world, level);
    world.engine().createObject("Pilot").addComponent<AutoPilot>();
  }
  const AutoplayOutcome& outcome() { return world.engine().service<AutoplayOutcome>(); }
  bool over() { return outcome().code >= 0; }
  void frame() {
    world.frames(1);
    ++frames;
  }
};

TEST(TwoEngines, EachPlaysItsOwnLevelToTheEndAsItWouldAlone) {
  Played first, second;
  first.start(1);
  ASSERT_NE(first.gm, nullptr);
  for (int f = 0; f < 120; ++f) first.frame();  // under way when the second engine starts
  second.start(3);
  ASSERT_NE(second.gm, nullptr);
  EXPECT_NE(second.gm, first.gm) << "the second engine's level found the first engine's controller";
  EXPECT_EQ(second.gm->LevelNumber, 2);
  EXPECT_EQ(first.gm->LevelNumber, 0);

  // A frame of one, then a frame of the other, until both are over.
  for (int f = 0; f < kMostFrames && !(first.over() && second.over()); ++f) {
    if (!first.over()) first.frame();
    if (!second.over()) second.frame();
  }
  for (auto [played, level] : {std::pair{&first, 1}, std::pair{&second, 3}}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(played->over()) << "the level did not end";
    EXPECT_EQ(played->outcome().code, kAutoplayCompleted) << played->outcome().text;
    EXPECT_EQ(played->outcome().text.rfind(
                  "autoplay: level " + std::to_string(level) + " completed (parked in the bay", 0),
              0u)
        << played->outcome().text;

    Played alone;
    alone.start(level);
    while (!alone.over() && alone.frames < kMostFrames) alone.frame();
    EXPECT_EQ(played->outcome().text, alone.outcome().text);
    EXPECT_EQ(played->frames, alone.frames) << "the level played differently beside another";
  }
}

}  // namespace
