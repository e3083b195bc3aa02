// The render-scale controller fed made-up frame costs: where it settles, how fast it moves,
// and that it does not pump between two scales.
#include "platform/render/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kb {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A frame's cost as a function of the scale it was drawn at: fixed work plus pixels.
using CostModel = std::function<double(float scale)>;

CostModel pixels(double fixedMs, double fullViewMs) {
  return [=](float s) { return fixedMs + fullViewMs * s * s; };
}

struct Trace {
  std::vector<float> scales;  // after each frame
  int changes = 0;
};

Trace drive(DynamicResolution& d, const CostModel& cost, double seconds) {
  Trace run;
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    if (d.frame(cost(d.scale()), kFrame)) ++run.changes;
    run.scales.push_back(d.scale());
  }
  return run;
}

TEST(DynamicResolution, SettlesOnTheHighestScaleThatFitsTheBudget) {
  struct Case {
    std::string what;
    float start;
    CostModel cost;
    float lowest, highest;  // where it may settle
  };
  const std::vector<Case> cases = {
      {"cheap frames rise to full size", 0.5f, pixels(2, 8), 1.0f, 1.0f},
      {"full size just fits", 0.5f, pixels(4, 10.5), 1.0f, 1.0f},
      // 3 + 20 s^2 <= 16.7 at s <= 0.83
      {"a costly view settles below full size", 1.0f, pixels(3, 20), 0.7f, 0.85f},
      {"the same from below", 0.5f, pixels(3, 20), 0.7f, 0.85f},
      // 11 ms at half scale: taking it all as pixels would never try a rise.
      {"mostly fixed work climbs from the floor", 0.5f, pixels(10, 4), 1.0f, 1.0f},
      {"hopeless frames stay at the floor", 1.0f, pixels(30, 30), 0.5f, 0.5f},
      {"a start outside the range is brought in", 2.0f, pixels(1, 1), 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    DynamicResolution d(c.start);
    drive(d, c.cost, 60);
    EXPECT_GE(d.scale(), c.lowest - 1e-4f) << c.what;
    EXPECT_LE(d.scale(), c.highest + 1e-4f) << c.what;
    if (d.scale() > 0.5f) {
      EXPECT_LE(c.cost(d.scale()), d.tuning().budgetMs) << c.what << ": settled over budget";
    }
  }
}

TEST(DynamicResolution, MovesInSmallStepsNoMoreOftenThanItsSettleTime) {
  DynamicResolution d(1.0f);
  // Over budget for a while, then cheap again.
  int frame = 0;
  const CostModel cost = [&](float s) { return frame < 600 ? 30.0 * s * s : 4.0; };
  float last = d.scale();
  int lastChange = -1000;
  for (; frame < 1800; ++frame) {
    if (d.frame(cost(d.scale()), kFrame)) {
      EXPECT_LE(std::abs(d.scale() - last), 2 * d.tuning().step + 1e-4f) << "frame " << frame;
      EXPECT_GE((frame - lastChange) * kFrame, d.tuning().settle - kFrame) << "frame " << frame;
      lastChange = frame;
      last = d.scale();
    }
  }
  EXPECT_FLOAT_EQ(d.scale(), 1.0f) << "back at full size once frames are cheap";
}

TEST(DynamicResolution, DoesNotPumpBetweenTwoScalesOnTheEdge) {
  // Full size costs 17 ms (just over), one step down 15.4 ms: a naive controller would go
  // up and down every half second.
  DynamicResolution d(1.0f);
  const Trace run = drive(d, pixels(0, 17), 60);
  EXPECT_LE(run.changes, 2) << "it found the scale below the edge and stayed";
  EXPECT_LT(d.scale(), 1.0f);
}

TEST(DynamicResolution, FollowsNoisyFramesWithoutChasingEachSpike) {
  DynamicResolution d(0.75f);
  int frame = 0;
  // Cheap frames with a 40 ms spike every second (a texture upload, a sound starting).
  const Trace run = drive(
      d, [&](float s) { return ++frame % 60 == 0 ? 40.0 : 2 + 6 * s * s; }, 30);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
  EXPECT_LE(run.changes, 6) << "5 steps up, and no fall for single spikes";
}

TEST(DynamicResolution, AScenesFirstCostlyFramesDoNotLowerTheScale) {
  // The first frames of a scene compile shaders and upload meshes: one of 270 ms (in a run
  // whose clock steps 1/60 s) and a few of 60-100 ms, then 9 ms a frame at full size.
  DynamicResolution d(1.0f);
  int frame = 0;
  const double first[] = {270, 80, 95, 60};
  const Trace run = drive(
      d, [&](float s) { return frame < 4 ? first[frame++] : (++frame, 1 + 8 * s * s); }, 10);
  EXPECT_EQ(run.changes, 0);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

TEST(DynamicResolution, IgnoresStallsAndNonsense) {
  DynamicResolution d(0.75f);
  for (double bad : {-1.0, 1e9}) EXPECT_FALSE(d.frame(bad, 0.5)) << bad;
  for (int i = 0; i < 200; ++i) d.frame(500.0, 2.0);  // a stall: too long to be a frame
  EXPECT_FLOAT_EQ(d.scale(), 0.75f);
  for (int i = 0; i < 200; ++i) d.frame(5.0, 0.0);
  EXPECT_FLOAT_EQ(d.scale(), 0.75f);
}

}  // namespace
}  // namespace kb
