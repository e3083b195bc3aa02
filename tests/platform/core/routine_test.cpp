// Timed routines: first step at once, scaled and real waits, time scale, and being dropped.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Records each step its routines reach, so a test can tell which waits ended and when. The
// routines are member coroutines: after every wait they use this component again, so they must not
// outlive it.
class Runner : public Component {
 public:
  std::vector<std::pair<std::string, double>> marks;  // step name, game time
  void mark(const std::string& s) { marks.emplace_back(s, time().time); }

  // Calling this only makes the routine; nothing is marked until startRoutine runs the first step.
  Routine waitScaled(float s) {
    mark("begin");
    co_await WaitForSeconds{s};
    mark("end");
  }
  Routine waitReal(float s) {
    mark("begin");
    co_await WaitForSecondsRealtime{s};
    mark("end");
  }
  Routine waitFrames() {
    mark("f0");
    co_await NextFrame{};
    mark("f1");
    co_await WaitForSeconds{0.0f};
    mark("f2");
  }
  Routine deactivateSelf() {
    mark("before");
    gameObject().setActive(false);
    mark("same step");  // the step in which the object goes away runs to its end
    co_await NextFrame{};
    mark("never");
  }
  bool has(const std::string& s) const {
    for (auto& m : marks)
      if (m.first == s) return true;
    return false;
  }
  // Gives the time of the first mark with this name, or -1 if the step was never reached, which no
  // expected time comes near.
  double at(const std::string& s) const {
    for (auto& m : marks)
      if (m.first == s) return m.second;
    return -1;
  }
};

struct RoutineFixture : ::testing::Test {
  World world;
  Runner* runner = nullptr;
  void SetUp() override { runner = &world.engine().createObject("R").addComponent<Runner>(); }
  double realNow() { return world.engine().time().realTime; }
};

TEST_F(RoutineFixture, FirstStepRunsAtOnceAndAScaledWaitEndsOnTime) {
  runner->startRoutine(runner->waitScaled(1.0f));
  EXPECT_TRUE(runner->has("begin"));
  world.seconds(0.98);
  EXPECT_FALSE(runner->has("end"));
  world.seconds(0.05);
  // A wait can end only on a frame, so it may be up to one frame of 1/60 s late; the 1e-6 is for
  // rounding.
  EXPECT_NEAR(runner->at("end"), 1.0, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineFixture, TimeScaleHoldsOrStretchesScaledWaits) {
  struct Case {
    float scale;
    double realSeconds;
    bool done;
  };
  // Game time is scale times real time, against a wait of 1 s: 0.25 * 3.9 = 0.975 is just short,
  // 0.25 * 4.1 = 1.025 is just past, and at scale 0 no time passes at all.
  for (Case c : {Case{0.0f, 5.0, false}, Case{0.25f, 3.9, false}, Case{0.25f, 4.1, true}, Case{1.0f, 1.05, true}}) {
    // A new world for each case, so no clock, scale or routine carries over.
    World w;
    auto& r = w.engine().createObject("R").addComponent<Runner>();
    w.engine().time().timeScale = c.scale;
    r.startRoutine(r.waitScaled(1.0f));
    w.seconds(c.realSeconds);
    EXPECT_EQ(r.has("end"), c.done) << "scale " << c.scale << " after " << c.realSeconds << " s";
  }
}

TEST_F(RoutineFixture, RealTimeWaitsIgnoreTheTimeScale) {
  // Game time stands still at 0, so only the real clock can end this wait.
  world.engine().time().timeScale = 0.0f;
  runner->startRoutine(runner->waitReal(0.5f));
  world.seconds(0.53);
  EXPECT_TRUE(runner->has("end"));
}

TEST_F(RoutineFixture, FrameWaitsAndZeroWaitsYieldOneFrameEach) {
  runner->startRoutine(runner->waitFrames());
  EXPECT_TRUE(runner->has("f0"));
  EXPECT_FALSE(runner->has("f1"));
  world.frames(1);
  EXPECT_TRUE(runner->has("f1"));
  // The zero wait begins in the frame that marked f1 and must not end in that same frame.
  EXPECT_FALSE(runner->has("f2"));
  world.frames(1);
  EXPECT_TRUE(runner->has("f2"));
}

TEST_F(RoutineFixture, DeactivationDropsAWaitingRoutineForGood) {
  runner->startRoutine(runner->waitScaled(1.0f));
  world.seconds(0.5);
  // No frame runs between the two calls, so the routine must be dropped inside setActive and not
  // by a later check.
  runner->gameObject().setActive(false);
  runner->gameObject().setActive(true);  // coming back does not revive it
  world.seconds(1.0);
  EXPECT_FALSE(runner->has("end"));
  // The routine is removed from the list, not merely left waiting.
  EXPECT_EQ(world.engine().routines().count(), 0u);
}

TEST_F(RoutineFixture, DeactivatingAParentDropsTheChildsRoutines) {
  GameObject& parent = world.engine().createObject("P");
  runner->gameObject().setParent(&parent);
  runner->startRoutine(runner->waitScaled(0.5f));
  // The runner's own active flag is never touched; it goes inactive only through its parent.
  parent.setActive(false);
  parent.setActive(true);
  world.seconds(1.0);
  EXPECT_FALSE(runner->has("end"));
}

TEST_F(RoutineFixture, TheStepThatDeactivatesItsObjectFinishes) {
  runner->startRoutine(runner->deactivateSelf());
  world.frames(3);
  EXPECT_TRUE(runner->has("same step"));
  EXPECT_FALSE(runner->has("never"));
}

// The routine's frame refers to its component: destroying the component alone must drop it,
// while the object and its other components carry on.
TEST_F(RoutineFixture, DestroyingTheComponentDropsItsRoutines) {
  // Two components of one type on one object, with equal waits, so only the owning component can
  // decide which routine is dropped.
  auto& other = runner->gameObject().addComponent<Runner>();
  other.startRoutine(other.waitScaled(0.5f));
  runner->startRoutine(runner->waitScaled(0.5f));
  world.engine().destroy(*runner);
  world.frames(1);
  // One frame is far short of 0.5 s, so the routine still counted is the other component's, in the
  // middle of its wait.
  EXPECT_EQ(world.engine().routines().count(), 1u);
  world.seconds(1.0);  // under AddressSanitizer a surviving routine would touch freed memory here
  EXPECT_TRUE(other.has("end"));
}

TEST_F(RoutineFixture, AnInactiveObjectCannotStartARoutine) {
  runner->gameObject().setActive(false);
  runner->startRoutine(runner->waitScaled(0.1f));
  // The refusal comes before the first step, so not even the code ahead of the first wait runs.
  EXPECT_FALSE(runner->has("begin"));
  EXPECT_EQ(world.log().errorCount(), 1);
}

// Delayed calls by name share the routine clock.
class Counter : public Component {
 public:
  int ticks = 0;
  void Tick() { ticks++; }
};

}  // namespace

#include "platform/core/type_builder.h"
// Binds the name "Tick" to the method; invoke and cancelInvoke find it by that text.
KB_COMPONENT(Counter) { t.op("Tick", &Counter::Tick); }

namespace {

TEST(DelayedCalls, OnceRepeatingAndCancelled) {
  World world;
  auto& once = world.engine().createObject("A").addComponent<Counter>();
  auto& rep = world.engine().createObject("B").addComponent<Counter>();
  auto& cancelled = world.engine().createObject("C").addComponent<Counter>();
  once.invoke("Tick", 0.5f);
  // First call after 0.1 s, then one every 0.2 s. The sixth would come at 1.1 s, just after the
  // test stops at 1.05 s.
  rep.invokeRepeating("Tick", 0.1f, 0.2f);
  cancelled.invoke("Tick", 0.5f);
  world.seconds(0.25);
  cancelled.cancelInvoke("Tick");
  world.seconds(0.8);  // 1.05 s in all
  EXPECT_EQ(once.ticks, 1);
  EXPECT_EQ(rep.ticks, 5);  // 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(cancelled.ticks, 0);
  // A single call is no longer pending once made, while a repeating one stays pending until
  // cancelled.
  EXPECT_FALSE(once.isInvoking("Tick"));
  EXPECT_TRUE(rep.isInvoking("Tick"));
}

TEST(DelayedCalls, AnUnknownOperationIsAnErrorLine) {
  World world;
  auto& c = world.engine().createObject("A").addComponent<Counter>();
  c.invoke("Nope", 0.0f);
  // Lets the zero delay fall due before the log is read.
  world.frames(2);
  EXPECT_TRUE(world.log().contains("cannot invoke Nope"));
}

}  // namespace
