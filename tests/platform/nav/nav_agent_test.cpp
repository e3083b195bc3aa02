// Agents on a navigation mesh built from a scene's static colliders: paths round obstacles,
// keeping to walkable ground, stopping short, and the errors of bad placements and destinations.
#include <gtest/gtest.h>

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// A 40 x 40 floor with a wall across the middle (x from -6 to 6 at z = 0), a loose crate that
// a body moves (not an obstacle for the mesh), and a trigger (not ground either).
std::string yard(const std::string& agents) {
  // The agents' text is pasted straight after the last object, so it must be empty or begin with a
  // comma. The floor's top is at y = 0 (centre -0.5, height 1), the wall fills z from -0.5 to 0.5
  // up to y = 2, and the pillar's scale doubles its radius to 1.
  return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [12, 2, 1]}]},
    {"name": "Zone", "position": [12, 1, 12], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}]},
    {"name": "Pillar", "position": [-12, 1, 12], "scale": [2, 1, 2], "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2}]})" +
         agents + "]}";
}

// The text begins with a comma to fit behind the objects in yard, and extra must begin with one
// too because it follows the speed.
std::string agent(const std::string& name, glm::vec3 p, const std::string& extra = "") {
  // snprintf stops at 255 characters, so the name and extra must stay short for the JSON to remain
  // whole.
  char buf[256];
  std::snprintf(
      buf, sizeof buf,
      R"(, {"name": "%s", "position": [%g, %g, %g], "components": [{"type": "NavMeshAgent", "speed": 4%s}]})",
      name.c_str(), p.x, p.y, p.z, extra.c_str());
  return buf;
}

struct Yard : ::testing::Test {
  World w;
  void load(const std::string& agents) {
    w.addScene("Yard", yard(agents));
    ASSERT_TRUE(w.loadScene("Yard"));
    w.frames(3);  // past the first physics step, which builds the mesh
  }
  // The pointer is dereferenced unchecked, so the name must belong to an object in the loaded
  // scene that has an agent.
  NavMeshAgent& nav(const std::string& name) { return *w.component<NavMeshAgent>(name); }
  glm::vec3 at(const std::string& name) { return w.find(name)->transform().position(); }
};

TEST_F(Yard, AnAgentWalksRoundTheWallToAPointBehindItWithoutCrossingIt) {
  load(agent("Walker", {0, 0, -8}));
  ASSERT_TRUE(nav("Walker").isOnNavMesh());
  nav("Walker").SetDestination({0, 0, 8});
  float widest = 0;
  // 900 frames, or 15 seconds at 60 a second. The way round either end of the wall is a little
  // over 20 units, about 5 seconds at speed 4, so a late arrival means a bad path.
  for (int i = 0; i < 60 * 15; ++i) {
    w.frames(1);
    const glm::vec3 p = at("Walker");
    widest = std::max(widest, std::abs(p.x));
    // Checked after every frame: at speed 4 a step is about 0.07 units, far less than the wall's
    // thickness of 1, so a walk straight through cannot slip between two checks.
    ASSERT_FALSE(std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f)
        << "inside the wall at " << p.x << ", " << p.z;
    ASSERT_LT(std::abs(p.y), 0.3f) << "left the floor";
  }
  EXPECT_LT(glm::distance(at("Walker"), glm::vec3(0, 0, 8)), 0.5f);
  // Start and goal both lie at x = 0, so a straight walk would keep this near 0.
  EXPECT_GT(widest, 6.0f) << "went round the end of the wall";
  EXPECT_EQ(w.log().errorCount(), 0);
}

TEST_F(Yard, AnAgentFacesWhereItWalksAndStopsAtItsStoppingDistance) {
  load(agent("Walker", {-10, 0, -10}, R"(, "stoppingDistance": 5, "angularSpeed": 720)"));
  nav("Walker").SetDestination({10, 0, -10});
  w.seconds(1.0);
  // The way leads along +x, so a forward.x above 0.9 means facing within about 26 degrees of it.
  EXPECT_GT(w.find("Walker")->transform().forward().x, 0.9f);
  // 15 of the 20 units are to be walked, just under 4 seconds at speed 4, so by now the agent
  // should be standing. The range below leaves room for braking on either side of 5.
  w.seconds(8.0);
  const float d = glm::distance(at("Walker"), glm::vec3(10, 0, -10));
  EXPECT_GT(d, 4.0f);
  EXPECT_LE(d, 5.5f);
  EXPECT_LT(glm::length(nav("Walker").velocity()), 0.1f);
}

TEST_F(Yard, TwoAgentsWalkingAtEachOtherPassWithoutOverlapping) {
  // B starts 0.1 to the side, so the two do not meet on exactly the same line.
  load(agent("A", {-10, 0, -10}) + agent("B", {10, 0, -10.1f}));
  nav("A").SetDestination({10, 0, -10});
  nav("B").SetDestination({-10, 0, -10});
  float closest = 100;
  for (int i = 0; i < 60 * 10; ++i) {
    w.frames(1);
    closest = std::min(closest, glm::distance(at("A"), at("B")));
  }
  // The two radii add up to 0.8. A limit of 0.5 lets the agents brush past each other but not walk
  // through each other.
  EXPECT_GT(closest, 0.5f) << "two agents of radius 0.4 ran into each other";
  EXPECT_LT(glm::distance(at("A"), glm::vec3(10, 0, -10)), 1.0f);
  EXPECT_LT(glm::distance(at("B"), glm::vec3(-10, 0, -10)), 1.0f);
}

TEST_F(Yard, BadPlacesGiveOneErrorLineEachAndNothingMoves) {
  struct Case {
    const char* what;
    glm::vec3 start, destination;
    const char* line;
  };
  // The first two rows pair a bad start with a good destination, the last two a good start with a
  // bad destination. The last point is 28 units above the top of the wall, too far to be taken as
  // a place on it.
  const Case cases[] = {
      {"agent far above the floor",
       {0, 30, -8},
       {0, 0, -2},
       "is off the navigation mesh; it stays where it is"},
      {"agent beyond the floor",
       {60, 0, 0},
       {0, 0, -2},
       "is off the navigation mesh; it stays where it is"},
      {"destination beyond the floor",
       {0, 0, -8},
       {80, 0, 0},
       "is off the navigation mesh; the agent stays"},
      {"destination on top of the wall",
       {0, 0, -8},
       {0, 30, 0},
       "is off the navigation mesh; the agent stays"},
  };
  for (const Case& c : cases) {
    // Each row gets its own world, so its log holds only that row's lines.
    World local;
    local.addScene("Yard", yard(agent("Walker", c.start)));
    ASSERT_TRUE(local.loadScene("Yard"));
    auto* a = local.component<NavMeshAgent>("Walker");
    // This is called before any frame has run, so before the mesh exists. The request has to be
    // kept until the mesh is there and judged then.
    a->SetDestination(c.destination);
    local.seconds(2.0);
    int lines = 0;
    for (auto& e : local.log().entries())
      if (e.level == LogLevel::Error && e.text.find(c.line) != std::string::npos) ++lines;
    // Two seconds have passed, so an error written every frame would be counted many times here.
    EXPECT_EQ(lines, 1) << c.what;
    const glm::vec3 p = local.find("Walker")->transform().position();
    // Only x and z are compared; the height is left out.
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(c.start.x, c.start.z)), 0.01f) << c.what;
  }
}

TEST(NavMeshBuild, ASceneWithNothingToWalkOnSaysSoNamingTheScene) {
  World w;
  w.addScene("Void",
             R"({"objects": [{"name": "Walker", "components": [{"type": "NavMeshAgent"}]}]})");
  ASSERT_TRUE(w.loadScene("Void"));
  // The scene has an agent but no collider. A full second shows that the failed build is reported
  // once and not again on later frames.
  w.seconds(1.0);
  EXPECT_EQ(
      w.log().count(
          "Navigation mesh for scene \"Void\" could not be built: no static colliders to walk on"),
      1);
  EXPECT_FALSE(w.component<NavMeshAgent>("Walker")->isOnNavMesh());
}

TEST(NavMeshBuild, GroundThatArrivesWithALevelIsWalkedOnAfterwards) {
  // The level's ground and its agent are inactive at load, as in the game's level scenes.
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "Base", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Level", "active": false, "children": [
      {"name": "Far Ground", "position": [30, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 10]}]},
      {"name": "Walker", "position": [30, 0, 0], "components": [{"type": "NavMeshAgent"}]}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  // The mesh is first built from Base alone, which ends at x = 5. The agent waits at x = 30, on
  // ground that covers x from 20 to 40 once the level is active.
  w.frames(2);
  w.findAny("Level")->setActive(true);
  w.frames(2);
  // Switching the level on must bring its ground into the mesh and place the agent there, within
  // two frames.
  EXPECT_TRUE(w.component<NavMeshAgent>("Walker")->isOnNavMesh());
  // This covers the earlier frames too: an inactive agent must not complain about being off the
  // mesh.
  EXPECT_EQ(w.log().errorCount(), 0);
}

}  // namespace
