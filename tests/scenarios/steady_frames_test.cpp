// Levels 1, 5 and 10 as the game runs them headless, driven by the game's own driver: frames
// 300-900 may allocate only where something happened (Engine::changeCount: an object made or
// destroyed, a component enabled or disabled, a routine started, a contact, a log line).
#include <gtest/gtest.h>

#include <string>

#include "app/app_hooks.h"
#include "app/audio_setup.h"
#include "platform/settings/settings.h"
#include "player/auto_pilot.h"
#include "support/alloc_counter.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

constexpr long kFirst = 300;
constexpr long kLast = 900;

class SteadyFrames : public ::testing::TestWithParam<int> {};

TEST_P(SteadyFrames, AllocateNothing) {
  if (!alloc::counting()) GTEST_SKIP() << "allocations are not counted in a sanitizer build";
  World world;
  Engine& engine = world.engine();
  installAudio(engine, false);  // the silent device of headless runs
  connectOverlay(engine);
  connectGameInput(engine);
  settingsOf(engine).setInt("Level_Number", GetParam());
  ASSERT_TRUE(world.loadScene("GamePlay"));
  engine.createObject("AutoPilot").addComponent<AutoPilot>();
  for (long f = 0; f < kFirst; ++f) engine.step(world.frameSeconds);
  int steady = 0, allocating = 0;
  std::string where;
  for (long f = kFirst; f < kLast; ++f) {
    const std::uint64_t before = engine.changeCount();
    alloc::Scope frame;
    engine.step(world.frameSeconds);
    const std::uint64_t n = frame.counted().allocations;
    if (engine.changeCount() != before) continue;  // something happened: it may allocate
    ++steady;
    if (n > 0 && ++allocating <= 8) where += " " + std::to_string(f) + ":" + std::to_string(n);
  }
  EXPECT_GT(steady, 0) << "no steady frame to look at";
  EXPECT_EQ(allocating, 0) << "steady frames that allocated (frame:count):" << where;
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrames, ::testing::Values(1, 5, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
