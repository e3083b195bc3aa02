// The waypoint movers: a closed loop forever, an open route once with smooth turns, and a body
// pushed towards the camera.
#include "actors/way_points.h"

#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Places waypoints and movers in small scenes, steps them and checks the order of the points, the
// final positions and the log. The points helper writes the waypoint objects for both the loop and
// the route, with name and id alike and numbered from 0, so a test can find a point from a mover's
// index and a scene can refer to it. Route adds a moveToPoint truck to such a list. The last test
// uses no waypoints and checks a physics push.
std::string points(const std::vector<glm::vec3>& ps, const std::string& prefix = "P") {
  std::string out;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  R"(%s{"name": "%s%zu", "id": "%s%zu", "position": [%g, %g, %g]})", i ? ", " : "",
                  prefix.c_str(), i, prefix.c_str(), i, ps[i].x, ps[i].y, ps[i].z);
    out += buf;
  }
  return out;
}

glm::vec3 at(World& w, const char* name) {
  return w.find(name)->transform().position();
}

TEST(WayPointsLoop, GoesRoundItsPointsInChildOrderForeverFacingTheNext) {
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "Loop", "id": "loop", "children": [)" +
                      points({{0, 0, 10}, {10, 0, 10}, {10, 0, 0}}) + R"(]},
    {"name": "Van", "components": [{"type": "WayPoints", "wayPointsRoot": "loop", "Stop": 0.5, "speed": 5}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  auto* loop = w.component<WayPoints>("Van");
  // The list starts with index 0, where the van begins, and is capped at eight entries: enough for
  // two full rounds and the start of a third. That takes about 78 units of driving, or 16 s at
  // speed 5.
  std::vector<int> order{0};
  for (int i = 0; i < 60 * 30; ++i) {
    w.frames(1);
    if (loop->wayPointIndex != order.back() && order.size() < 8)
      order.push_back(loop->wayPointIndex);
    const glm::vec3 next =
        w.find("P" + std::to_string(loop->wayPointIndex))->transform().position();
    const glm::vec3 to = next - at(w, "Van");
    // Very close to a point the direction is unsteady, and at zero length it cannot be normalised,
    // so facing is checked only from farther off.
    if (glm::length(to) > 0.1f) {
      ASSERT_GT(glm::dot(w.find("Van")->transform().forward(), glm::normalize(to)), 0.99f)
          << "faces the next point";
    }
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
}

TEST(WayPointsLoop, WithAStopOfZeroItNeverAdvancesAndKeepsCrossingPointZero) {
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "Loop", "id": "loop", "children": [)" +
                      points({{0, 0, 5}, {10, 0, 10}}) + R"(]},
    {"name": "Van", "components": [{"type": "WayPoints", "wayPointsRoot": "loop", "speed": 3}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.seconds(10.0);
  // The scene sets no "Stop", so it is zero and no distance is ever below it. The van keeps
  // driving at point 0, passes it and turns back, about 0.05 units a frame at speed 3 and sixty
  // frames a second.
  EXPECT_EQ(w.component<WayPoints>("Van")->wayPointIndex, 0);
  EXPECT_LT(glm::distance(at(w, "Van"), glm::vec3(0, 0, 5)), 0.1f)
      << "overshoots by at most a frame's travel";
}

TEST(WayPointsLoop, AnEmptyLoopOrNoRootLeavesTheObjectWhereItIs) {
  // The first case names a root that has no children, the second gives no root at all; in neither
  // is there a point to head for.
  for (const char* root : {R"("wayPointsRoot": "loop")", R"("speed": 10)"}) {
    World w;
    w.addScene("S", std::string(R"({"objects": [{"name": "Loop", "id": "loop"},
      {"name": "Van", "components": [{"type": "WayPoints", )") +
                        root + "}]}]}");
    ASSERT_TRUE(w.loadScene("S"));
    w.seconds(1.0);
    EXPECT_EQ(at(w, "Van"), glm::vec3(0.0f)) << root;
  }
}

struct Route : ::testing::Test {
  World w;
  void load(const std::vector<glm::vec3>& route, float stop, float speed) {
    std::string refs;
    // Ids are R0, R1 and so on, matching the prefix given to points below; a mismatch would leave
    // the references without a target.
    for (std::size_t i = 0; i < route.size(); ++i)
      refs += (i ? ", " : "") + std::string("\"R") + std::to_string(i) + "\"";
    char fields[64];
    std::snprintf(fields, sizeof fields, R"("Stop": %g, "speed": %g)", stop, speed);
    w.addScene("S", R"({"objects": [)" + points(route, "R") + R"(,
      {"name": "Truck", "components": [{"type": "moveToPoint", "WayPoint": [)" +
                        refs + "], " + fields + "}]}]}");
    ASSERT_TRUE(w.loadScene("S"));
  }
  moveToPoint& mover() { return *w.component<moveToPoint>("Truck"); }
};

TEST_F(Route, ASinglePointIsDrivenToOnceThenTheMoverLogsAndSwitchesItselfOff) {
  load({{0, 0, 10}}, 0.5f, 4.0f);
  // Driving 9.5 units at speed 4 takes about 2.4 s, so the rest of the five seconds is spent
  // switched off.
  w.seconds(5.0);
  EXPECT_LT(glm::distance(at(w, "Truck"), glm::vec3(0, 0, 10)), 0.5f);
  EXPECT_FALSE(mover().enabled());
  // The flag cannot serve as proof of arrival afterwards, which is why the log is checked as well.
  EXPECT_FALSE(mover().isReached) << "the disable handler clears it";
  ASSERT_EQ(w.log().count("WayPoint Reached"), 1);
  EXPECT_EQ(w.log().count("Closing"), 1);
  const auto& e = w.log().entries();
  // The arrival line must be followed directly by the line from the disable handler, as the mover
  // switches itself off on reaching the point. Comparing i + 1 with the size keeps the look ahead
  // inside the list.
  for (std::size_t i = 0; i + 1 < e.size(); ++i)
    if (e[i].text == "WayPoint Reached") {
      EXPECT_EQ(e[i + 1].text, "Closing");
    }
  const glm::vec3 parked = at(w, "Truck");
  w.seconds(1.0);
  EXPECT_EQ(at(w, "Truck"), parked);
}

TEST_F(Route, TheStepThatAdvancesOnlyTurnsAndTheRouteBendsRoundTheCorner) {
  load({{0, 0, 5}, {10, 0, 5}}, 1.0f, 5.0f);
  int advanced = 0;
  float widest = 0;
  // The time limit ends the loop if the truck circles its point and never gets close enough to
  // stop.
  while (w.engine().time().time < 20.0 && mover().enabled()) {
    const glm::vec3 before = at(w, "Truck");
    const int index = mover().Index;
    // With a whole frame there could be no step or more than one, and a move in a neighbouring
    // step would hide that the advancing one stands still.
    w.engine().step(w.engine().time().fixedDeltaTime);  // exactly one physics step
    if (mover().Index != index) {
      ++advanced;
      EXPECT_EQ(at(w, "Truck"), before) << "no movement in the step that advances";
    }
    widest = std::max(widest, at(w, "Truck").x);
  }
  // Two points make one advance: reaching the last one disables the mover and leaves the index
  // alone.
  EXPECT_EQ(advanced, 1);
  EXPECT_FALSE(mover().enabled());
  EXPECT_GT(widest, 9.0f);
  EXPECT_LT(glm::distance(at(w, "Truck"), glm::vec3(10, 0, 5)), 1.0f);
}

TEST_F(Route, EnablingAgainAfterBeingMovedAwayDrivesBackToTheLastPoint) {
  load({{0, 0, 6}}, 0.5f, 4.0f);
  w.seconds(4.0);
  ASSERT_FALSE(mover().enabled());
  w.find("Truck")->transform().setPosition({0, 0, -6});
  // The index is still on the last point, so the truck drives there again and does not restart the
  // route. From z = -6 it has 11.5 units to go, about 2.9 s at speed 4, and arriving logs a second
  // line.
  mover().setEnabled(true);
  w.seconds(6.0);
  EXPECT_LT(glm::distance(at(w, "Truck"), glm::vec3(0, 0, 6)), 0.5f);
  EXPECT_EQ(w.log().count("WayPoint Reached"), 2);
}

TEST(MoveTowardsPush, ABodyIsPushedTowardsTheCameraAndNotAtAllFromTheCameraItself) {
  struct Case {
    glm::vec3 camera;
    bool moves;
  };
  for (const Case& c : {Case{{0, 0, 20}, true}, Case{{0, 0, 0}, false}}) {
    World w;
    char cam[96];
    std::snprintf(cam, sizeof cam, "[%g, %g, %g]", c.camera.x, c.camera.y, c.camera.z);
    w.addScene("S", std::string(R"({"objects": [
      {"name": "Cam", "id": "cam", "position": )") +
                        cam + R"(},
      {"name": "Crate", "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "mass": 1},
        {"type": "MoveTowards", "force": 30, "mainCamera": "cam"}]}]})");
    ASSERT_TRUE(w.loadScene("S"));
    w.frames(30);
    const glm::vec3 v = w.component<Rigidbody>("Crate")->velocity();
    if (c.moves) {
      // One step adds 30 * 0.02 = 0.6 to the speed of a mass of 1, so nine steps are enough to
      // pass 5.
      EXPECT_GT(v.z, 5.0f) << "thirty frames of 30 x 0.02 each";
      // The direction is kept as the full offset from crate to camera, not as a unit vector. The
      // margin allows for the crate moving on after it was last worked out.
      EXPECT_NEAR(w.component<MoveTowards>("Crate")->forceDirection.z, 20.0f - at(w, "Crate").z,
                  1.0f);
    } else {
      // With the camera at the crate's own place the offset has no length and so no direction, and
      // the push must come out as zero. Only x and z are checked, so a fall under gravity does not
      // count.
      EXPECT_NEAR(v.z, 0.0f, 1e-4f);
      EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    }
  }
}

}  // namespace
