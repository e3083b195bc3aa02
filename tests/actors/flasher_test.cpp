// The pulsing highlight: a triangle wave of game time driving colours and a canvas group's alpha.
#include "actors/flasher.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Checks the flasher in two layers: first its pulse and colour functions with plain numbers, then
// a scene in which a flasher drives the CanvasGroup on the same object. The pulse folds time times
// speed into a wave of period 2, so 1.5 at speed 1 has already come back down to 0.5, and speed 0
// stays at 0.
TEST(Flasher, PulseIsATriangleWaveOfGameTimeTimesSpeed) {
  struct Case {
    double time;
    float speed, pulse;
  };
  const Case cases[] = {
      {0.0, 1, 0},    {0.5, 1, 0.5f},   {1.0, 1, 1},       {1.5, 1, 0.5f},
      {2.0, 1, 0},    {2.25, 1, 0.25f}, {1.0, 0.5f, 0.5f}, {2.0, 0.5f, 1},
      {4.0, 0.5f, 0}, {0.25, 2, 0.5f},  {123.0, 0, 0},     {7.5, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(flasher::pulse(c.time, c.speed), c.pulse, 1e-5)
        << "t " << c.time << " speed " << c.speed;
}

TEST(Flasher, ColoursAndAlphaFollowThePulse) {
  flasher f;
  f.col1 = Color::rgb(0, 0, 1, 0);
  f.col2 = Color::rgb(1, 1, 0, 1);
  EXPECT_EQ(f.spriteColour(0), f.col1);
  EXPECT_EQ(f.spriteColour(1), f.col2);
  // Each channel, alpha included, is blended on its own; as the two colours are opposites in all
  // four, the midpoint is 0.5 throughout.
  EXPECT_EQ(f.spriteColour(0.5f), Color::rgb(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(flasher::warningColour(0), Color::rgb(1, 0, 0));
  const Color yellow = flasher::warningColour(1);
  EXPECT_FLOAT_EQ(yellow.g, 235 / 255.0f);
  EXPECT_FLOAT_EQ(yellow.b, 4 / 255.0f);
  // Alpha is 0.4 + 0.6 * pulse, so the group never fades out fully.
  EXPECT_FLOAT_EQ(flasher::groupAlpha(0), 0.4f);
  EXPECT_FLOAT_EQ(flasher::groupAlpha(1), 1.0f);
}

class FlasherScene : public ::testing::Test {
 protected:
  void load(float speed, bool enabled = true) {
    w.addScene("S", R"({"objects": [{"name": "Next", "components": [{"type": "CanvasGroup"},
      {"type": "flasher", "speed": )" +
                        std::to_string(speed) + R"(, "enabled": )" + (enabled ? "true" : "false") +
                        R"(}]}]})");
    ASSERT_TRUE(w.loadScene("S"));
  }
  // Takes an absolute game time and runs only the difference from now, so calls within one test
  // must use rising times.
  float alphaAt(double t) {
    w.seconds(t - w.engine().time().time);
    return w.component<CanvasGroup>("Next")->alpha;
  }
  World w;
};

TEST_F(FlasherScene, AButtonPulsesBetweenFortyPercentAndOpaqueEveryFourSecondsAtHalfSpeed) {
  load(0.5f);
  EXPECT_NEAR(alphaAt(1.0), 0.7f, 1e-4);
  EXPECT_NEAR(alphaAt(2.0), 1.0f, 0.01f);
  EXPECT_NEAR(alphaAt(4.0), 0.4f, 0.01f);
  EXPECT_NEAR(alphaAt(6.0), 1.0f, 0.01f);
}

TEST_F(FlasherScene, HoldsWhileTheGameIsPaused) {
  load(1.0f);
  const float before = alphaAt(0.5);
  w.engine().time().timeScale = 0.0f;
  // Alpha stands at 0.7 here, halfway up the slope. Had time run on to 1.2, the pulse would be 0.8
  // and alpha 0.88, so a missed pause would show.
  w.seconds(0.7);
  EXPECT_FLOAT_EQ(w.component<CanvasGroup>("Next")->alpha, before);
}

TEST_F(FlasherScene, SpeedZeroHoldsTheDimEnd) {
  load(0.0f);
  EXPECT_FLOAT_EQ(alphaAt(0.1), 0.4f);
  EXPECT_FLOAT_EQ(alphaAt(1.3), 0.4f);
}

TEST_F(FlasherScene, AFlasherKeptDisabledNeverTouchesTheGroup) {
  load(1.0f, false);
  // 1.0 is the group's own alpha; a running flasher would have set 0.7 by now.
  EXPECT_FLOAT_EQ(alphaAt(0.5), 1.0f);
}

TEST_F(FlasherScene, ADisabledFlasherLeavesTheLastAlphaItSet) {
  load(1.0f);
  const float set = alphaAt(0.75);
  w.component<flasher>("Next")->setEnabled(false);
  // The alpha kept is 0.85, from a pulse of 0.75. Still enabled, the flasher would give 0.7 at 1.5
  // s, so the two cannot be confused.
  EXPECT_FLOAT_EQ(alphaAt(1.5), set);
}

}  // namespace
