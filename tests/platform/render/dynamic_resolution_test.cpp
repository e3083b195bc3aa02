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

// A view whose shadows cost `shadowMs` on top of fixed work and pixels; `load` scales the
// whole frame (a busier stretch of the level), read at each frame.
struct ShadowedView {
  double fixedMs, fullViewMs, shadowMs;
  const double* load;
  double operator()(const DynamicResolution& d) const {
    const float s = d.scale();
    return *load * (fixedMs + fullViewMs * s * s + (d.shed() ? 0.0 : shadowMs));
  }
};

struct ShedTrace {
  int shedToggles = 0, scaleChanges = 0;
};

ShedTrace driveShadowed(DynamicResolution& d, const ShadowedView& view, double seconds) {
  ShedTrace t;
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    const bool shedBefore = d.shed();
    const float scaleBefore = d.scale();
    d.frame(view(d), kFrame);
    t.shedToggles += d.shed() != shedBefore ? 1 : 0;
    t.scaleChanges += d.scale() != scaleBefore ? 1 : 0;
  }
  return t;
}

// At the lowest scale and still over budget the shadows go, once, and stay gone while the
// frames would not fit with them; above the floor nothing is shed.
TEST(DynamicResolution, ShedsShadowsOnlyAtTheFloorAndDoesNotPump) {
  const double load = 1.0;
  struct Case {
    std::string what;
    ShadowedView view;
    bool shed;
    float scale;
  };
  const std::vector<Case> cases = {
      // 10 + 16 * 0.25 + 3 = 17 ms at the floor: over; 14 ms without shadows.
      {"over budget at the floor sheds", {10, 16, 3, &load}, true, 0.5f},
      // Fits at 0.75 with shadows (10 + 3.6 + 2 = 15.6 ms): never reaches the floor.
      {"a scale above the floor that fits keeps them", {10, 6.4, 2, &load}, false, 0.75f},
      // 25 ms even without shadows: shed, and the floor holds.
      {"hopeless frames shed and stay at the floor", {20, 10, 3, &load}, true, 0.5f},
  };
  for (const Case& c : cases) {
    DynamicResolution d(1.0f);
    const ShedTrace t = driveShadowed(d, c.view, 180);
    EXPECT_EQ(d.shed(), c.shed) << c.what;
    EXPECT_LE(t.shedToggles, c.shed ? 1 : 0) << c.what << ": shed and restored over and over";
    if (c.scale == 0.5f)
      EXPECT_FLOAT_EQ(d.scale(), 0.5f) << c.what;
    else
      EXPECT_GE(d.scale(), c.scale - 1e-4f) << c.what;
  }
}

// When the stretch gets lighter the shadows come back first, not before the wait after
// shedding and only when they fit again; then the scale climbs.
TEST(DynamicResolution, BringsShadowsBackWhenTheyFitAgainBeforeRising) {
  double load = 1.0;
  const ShadowedView view{10, 16, 3, &load};
  DynamicResolution d(0.5f);
  driveShadowed(d, view, 5);
  ASSERT_TRUE(d.shed());
  // Lighter, but not enough for shadows: 0.9 * 17 = 15.3 ms with them, over 90 % of the budget.
  load = 0.9;
  EXPECT_EQ(driveShadowed(d, view, 30).shedToggles, 0);
  EXPECT_TRUE(d.shed());
  EXPECT_FLOAT_EQ(d.scale(), 0.5f) << "rose while shed";
  // Much lighter: 0.5 * 17 = 8.5 ms with shadows. Back within the retry time, then higher.
  load = 0.5;
  const ShedTrace back = driveShadowed(d, view, d.tuning().retryFailed + 1);
  EXPECT_EQ(back.shedToggles, 1);
  EXPECT_FALSE(d.shed());
  driveShadowed(d, view, 60);
  EXPECT_FALSE(d.shed());
  EXPECT_GT(d.scale(), 0.5f);
}

}  // namespace
}  // namespace kb
