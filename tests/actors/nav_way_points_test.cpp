// Patrol and chase: a character on a real navigation mesh patrols its route while the player is
// far, turns on the player once they come within 40 units, stops 30 short and idles, and keeps
// after them for good; its AILook turns it towards the nearest tagged object.
#include "actors/nav_way_points.h"

#include <gtest/gtest.h>

#include "actors/ai_look.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Writes a vector as a JSON array for the scene text. %g drops trailing zeros, so 39.9, 0, 0
// becomes [39.9, 0, 0].
std::string pos(glm::vec3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%g, %g, %g]", p.x, p.y, p.z);
  return buf;
}

// A 160 x 160 field, the player somewhere on it and a guard at the origin with a route.
std::string field(glm::vec3 player, const std::vector<glm::vec3>& route,
                  const std::string& guardFields = "", bool withPlayer = true) {
  // Two texts grow side by side: points holds the route's scene objects, and refs the ids by which
  // the guard's wayPoints names them. A route of two gives objects with ids p0 and p1 and the list
  // "p0", "p1"; an empty route gives an empty list.
  std::string points, refs;
  for (std::size_t i = 0; i < route.size(); ++i) {
    points += R"(, {"name": "P)" + std::to_string(i) + R"(", "id": "p)" + std::to_string(i) +
              R"(", "position": )" + pos(route[i]) + "}";
    refs += (i ? ", " : "") + std::string("\"p") + std::to_string(i) + "\"";
  }
  // The floor box is one unit high and centred at -0.5, so its top is at height 0, and it reaches
  // 80 units each way; players at 70 and 75 still stand on it. AILook starts disabled so that a
  // test can see the chase switch it on. guardFields follows the wayPoints list directly and so
  // must begin with its own comma.
  return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [160, 1, 160]}]},
    {"name": "Player", "tag": )" +
         std::string(withPlayer ? "\"Player\"" : "\"Untagged\"") + R"(, "position": )" +
         pos(player) + R"(},
    {"name": "Guard", "components": [{"type": "NavMeshAgent", "speed": 4, "acceleration": 20},
      {"type": "Animator"}, {"type": "AILook", "enabled": false, "TargetTag": ["Player"]},
      {"type": "NavWayPoints", "wayPoints": [)" +
         refs + "]" + guardFields + "}]}" + points + "]}";
}

// The accessors look the component up on each call and dereference it unchecked, so a test must
// load a scene first and may use them only while the component exists.
struct Guard : ::testing::Test {
  World w;
  void load(const std::string& scene) {
    w.addScene("Field", scene);
    ASSERT_TRUE(w.loadScene("Field"));
  }
  NavWayPoints& guard() { return *w.component<NavWayPoints>("Guard"); }
  NavMeshAgent& agent() { return *w.component<NavMeshAgent>("Guard"); }
  Animator& anim() { return *w.component<Animator>("Guard"); }
  glm::vec3 at() { return w.find("Guard")->transform().position(); }
  // How far the guard has gone over the ground from the origin (its height follows the mesh).
  float moved() { return glm::length(glm::vec2(at().x, at().z)); }
  float toPlayer() { return glm::distance(at(), w.find("Player")->transform().position()); }
};

// 45 units lies between the two limits, too far to start a chase and too near to patrol. The route
// has points, so it is the distance that keeps the guard standing.
TEST_F(Guard, APlayerBetweenFortyAndFiftyUnitsAwayLeavesAFreshGuardStanding) {
  load(field({45, 0, 0}, {{0, 0, 20}, {20, 0, 20}}));
  w.seconds(2.0);
  EXPECT_FALSE(agent().hasDestination());
  EXPECT_LT(moved(), 0.01f);
  EXPECT_FALSE(guard().IsAttack);
  EXPECT_FALSE(anim().GetBool("Run"));
  EXPECT_FALSE(w.component<AILook>("Guard")->enabled());
}

// From 35 units the guard has only about five to cover before the stopping distance of 30, little
// more than a second at speed 4, so four seconds leave it settled and idle.
TEST_F(Guard, APlayerWithinFortyIsChasedToThirtyThenFollowedBeyondFiftyWithAnInRangeLineEachFrame) {
  load(field({35, 0, 0}, {{0, 0, 20}, {20, 0, 20}}));
  w.frames(1);
  EXPECT_TRUE(guard().IsAttack);
  EXPECT_TRUE(anim().GetBool("Run"));
  EXPECT_FALSE(anim().GetBool("Idle"));
  EXPECT_TRUE(w.component<AILook>("Guard")->enabled());
  EXPECT_FLOAT_EQ(agent().stoppingDistance, 30.0f);
  w.seconds(4.0);
  EXPECT_LE(toPlayer(), 30.5f);
  EXPECT_GT(toPlayer(), 28.0f) << "stops short of the player";
  EXPECT_FALSE(anim().GetBool("Run"));
  EXPECT_TRUE(anim().GetBool("Idle"));

  // The player runs off beyond 50: no way back to patrolling, and a line every frame.
  w.find("Player")->transform().setPosition({75, 0, 0});
  // Counted as a difference, since the frames so far have already logged such lines.
  const int before = w.log().count(" in Range");
  w.frames(30);
  EXPECT_EQ(w.log().count(" in Range") - before, 30);
  EXPECT_EQ(agent().destination(), glm::vec3(75, 0, 0));
  EXPECT_TRUE(anim().GetBool("Run"));
  // The guard stands near x = 5, some 70 units behind. Coming under 50 takes a little over 20
  // units, about five seconds at speed 4, so twelve leave ample room.
  w.seconds(12.0);
  EXPECT_LT(toPlayer(), 50.0f) << "caught up again";
  EXPECT_TRUE(guard().IsAttack);
}

// The player stands at z = 70, more than 50 units from every point of these routes, so no chase
// cuts the patrol short. Each case gets its own World, as the guard must start afresh from the
// origin.
TEST_F(Guard, RoutesAreWalkedInTheirOrderAndTheLastPointIsNeverReached) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> route;
    std::vector<int> visits;  // the indices headed for, in order
  };
  // The last index is taken for one frame only, and the guard turns back to point 0 at once.
  const Case cases[] = {
      {"four points",
       {{0, 0, 15}, {15, 0, 15}, {15, 0, 0}, {-15, 0, -15}},
       {0, 1, 2, 3, 0, 1, 2, 3, 0}},
      {"one point", {{10, 0, 10}}, {0}},
  };
  for (const Case& c : cases) {
    World local;
    local.addScene("Field", field({0, 0, 70}, c.route));
    ASSERT_TRUE(local.loadScene("Field"));
    auto* g = local.component<NavWayPoints>("Guard");
    // Starts with the index held before the first frame, so the expected lists begin with 0.
    std::vector<int> visits{g->wayPointIndex};
    float nearestLast = 1e9f;
    int lastIndexFrames = 0;
    for (int i = 0; i < 60 * 40; ++i) {
      local.frames(1);
      // Counts the frames spent on the last index. The check comes on the first frame after it is
      // left, and the counter is then cleared for the next round.
      if (c.route.size() > 1 && g->wayPointIndex == static_cast<int>(c.route.size()) - 1) {
        ++lastIndexFrames;
      } else if (lastIndexFrames > 0) {
        EXPECT_EQ(lastIndexFrames, 1) << c.what;
        lastIndexFrames = 0;
      }
      // Records changes only, and stops at the expected length because the patrol goes on round
      // the route for as long as the loop runs.
      if (g->wayPointIndex != visits.back() && visits.size() < c.visits.size())
        visits.push_back(g->wayPointIndex);
      const glm::vec3 p = local.find("Guard")->transform().position();
      nearestLast = std::min(nearestLast, glm::distance(p, c.route.back()));
    }
    EXPECT_EQ(visits, c.visits) << c.what;
    if (c.route.size() > 1) {
      EXPECT_GT(nearestLast, 5.0f) << c.what << ": the last point is never walked to";
    } else {
      // The guard halts about five units short of its point, so the bound allows half a unit more.
      EXPECT_LE(nearestLast, 5.5f) << c.what << ": walks to its only point and stays";
    }
    EXPECT_FALSE(g->IsAttack) << c.what;
    EXPECT_TRUE(local.component<Animator>("Guard")->GetBool("Run")) << c.what;
  }
}

// The preset flag starts the chase at 70 units, where distance alone would not. Three seconds at
// the scene's speed of 4 cover at most 12 units, so passing z = 15 shows that the higher speed is
// really used. At 8 the guard covers at most 24, which leaves the player still more than 40 away.
TEST_F(Guard, AGuardAlertedByABulletChasesFromAnyDistanceAtSpeedEight) {
  load(field({0, 0, 70}, {{0, 0, -20}}, R"(, "IsEnemyGotFirstBullet": true)"));
  w.frames(1);
  EXPECT_TRUE(guard().IsAttack);
  EXPECT_FLOAT_EQ(agent().speed, 8.0f);
  w.seconds(3.0);
  EXPECT_GT(at().z, 15.0f) << "runs at eight units a second towards the player";
  EXPECT_EQ(w.log().count(" in Range"), 0);
}

// In the first case the object stands five units off but is tagged Untagged, so a guard that moved
// would have found it by something other than its tag. The last case presets index 7 on an empty
// route, which must be neither read nor reported as an error.
TEST_F(Guard, WithoutAPlayerOrARouteTheGuardStandsQuietly) {
  struct Case {
    const char* what;
    std::string scene;
  };
  const Case cases[] = {
      {"no object tagged Player", field({5, 0, 0}, {{0, 0, 20}}, "", false)},
      {"an empty route, player far", field({0, 0, 70}, {})},
      {"route index preset past the end", field({0, 0, 70}, {}, R"(, "wayPointIndex": 7)")},
  };
  for (const Case& c : cases) {
    World local;
    local.addScene("Field", c.scene);
    ASSERT_TRUE(local.loadScene("Field"));
    local.seconds(2.0);
    const glm::vec3 p = local.find("Guard")->transform().position();
    // Height is left out because the agent may settle on the mesh slightly above or below 0.
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 0.01f) << c.what;
    EXPECT_FALSE(local.component<NavMeshAgent>("Guard")->hasDestination()) << c.what;
    EXPECT_EQ(local.log().errorCount(), 0) << c.what;
  }
}

// The player at 35 units has already set off a chase when the agent goes, so the guard loses it in
// the middle of using it. Its reference must then read as null, and the later frames must log no
// error.
TEST_F(Guard, AGuardWhoseAgentIsDestroyedStandsStill) {
  load(field({35, 0, 0}, {{0, 0, 20}}));
  w.frames(2);
  w.engine().destroy(agent());
  w.frames(2);
  w.seconds(1.0);
  EXPECT_EQ(guard().NavAgent, nullptr);
  EXPECT_EQ(w.log().errorCount(), 0);
}

// ---- AILook ----------------------------------------------------------------------------------

struct Look : ::testing::Test {
  World w;
  // tags is a complete JSON array, while others is a run of objects that each begin with a comma,
  // because both are pasted into the scene text as they are.
  void load(const std::string& tags, const std::string& others) {
    w.addScene("S", R"({"objects": [
      {"name": "Looker", "components": [{"type": "AILook", "TargetTag": )" +
                        tags + "}]}" + others + "]}");
    ASSERT_TRUE(w.loadScene("S"));
  }
  AILook& look() { return *w.component<AILook>("Looker"); }
};

// Tags are taken in their order, and a later one that has any object replaces the earlier result
// whatever the distance: Only2 at 20 units beats Near1 at 5. Distance decides only within one tag,
// and Near1 and Tie, both at 5, show that the earlier object keeps a draw.
TEST_F(Look, TheNearestObjectOfTheLastTagThatHasAnyWins) {
  struct Case {
    const char* what;
    std::string tags, objects, expected;
  };
  const std::string near1 = R"(, {"name": "Near1", "tag": "Enemy", "position": [5, 0, 0]})";
  const std::string far1 = R"(, {"name": "Far1", "tag": "Enemy", "position": [0, 0, 9]})";
  const std::string only2 = R"(, {"name": "Only2", "tag": "Player", "position": [0, 0, -20]})";
  const std::string tie = R"(, {"name": "Tie", "tag": "Enemy", "position": [-5, 0, 0]})";
  const Case cases[] = {
      {"two tags: the second tag's only object beats a nearer first-tag one",
       R"(["Enemy", "Player"])", near1 + far1 + only2, "Only2"},
      {"the second tag has nothing: the first tag's nearest", R"(["Enemy", "Car"])", far1 + near1,
       "Near1"},
      {"equal distances: the first in the scene's order", R"(["Enemy"])", near1 + tie, "Near1"},
      {"the default tag is Enemy", "[\"Enemy\"]", only2 + far1, "Far1"},
  };
  for (const Case& c : cases) {
    World local;
    local.addScene(
        "S", R"({"objects": [{"name": "Looker", "components": [{"type": "AILook", "TargetTag": )" +
                 c.tags + "}]}" + c.objects + "]}");
    ASSERT_TRUE(local.loadScene("S"));
    local.frames(2);
    auto* l = local.component<AILook>("Looker");
    // Stops the test here when there is no target, since the next line reads through it.
    ASSERT_TRUE(l->target) << c.what;
    EXPECT_EQ(l->target->name, c.expected) << c.what;
  }
}

// A is about 14 units away and B 30, so A is chosen first. The waits then straddle the
// three-second mark: 2.0 + 0.9 is just short of it, and a further 0.2 goes past.
TEST_F(Look, ItTurnsTowardsItsTargetAndChoosesAgainOnlyAfterThreeSeconds) {
  load(R"(["Enemy"])", R"(, {"name": "A", "tag": "Enemy", "position": [10, 10, 0]},
                          {"name": "B", "tag": "Enemy", "position": [0, 0, -30]})");
  w.frames(1);
  ASSERT_EQ(look().target->name, "A");
  w.seconds(2.0);
  const glm::vec3 f = w.find("Looker")->transform().forward();
  // A dot product above 0.99 means within about 8 degrees. A lies as far up as sideways, so
  // turning on the level alone would reach only about 0.71.
  EXPECT_GT(glm::dot(f, glm::normalize(glm::vec3(1, 1, 0))), 0.99f) << "faces A, pitch included";
  w.find("B")->transform().setPosition({0, 0, -2});  // B comes nearer; A stays the target for now
  w.seconds(0.9);
  // B is now 2 units away against A's 14, so only the wait can be keeping A.
  EXPECT_EQ(look().target->name, "A");
  w.seconds(0.2);
  ASSERT_TRUE(look().target);
  EXPECT_EQ(look().target->name, "B");
}

TEST_F(Look, WithNothingTaggedItKeepsLookingWithoutTurning) {
  load(R"(["Enemy", "Player"])", "");
  w.seconds(1.0);
  EXPECT_FALSE(look().target);
  // Still the forward direction of an object that was never rotated.
  EXPECT_EQ(w.find("Looker")->transform().forward(), glm::vec3(0, 0, 1));
}

}  // namespace

// The bounds themselves: 40 units is not yet "within forty", 50 is not yet "far".
TEST_F(Guard, TheChaseAndPatrolDistancesAreStrictBounds) {
  struct Case {
    float player;
    bool chases;
    bool patrols;
  } cases[] = {{39.9f, true, false}, {40.0f, false, false}, {50.0f, false, false}, {50.1f, false, true}};
  for (const Case& c : cases) {
    World world;
    world.addScene("Field", field({c.player, 0, 0}, {{0, 0, 20}, {20, 0, 20}}));
    ASSERT_TRUE(world.loadScene("Field"));
    // One frame is enough to see the decision, and the guard has hardly moved, so the distance
    // under test is still the one in the table.
    world.frames(1);
    auto* g = world.component<NavWayPoints>("Guard");
    EXPECT_EQ(g->IsAttack, c.chases) << c.player;
    // A destination is set by a chase and by a patrol alike, so at exactly 40 and 50 its absence
    // shows that neither began.
    EXPECT_EQ(world.component<NavMeshAgent>("Guard")->hasDestination(), c.chases || c.patrols) << c.player;
  }
}
