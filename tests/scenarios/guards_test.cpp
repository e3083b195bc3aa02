// The guards of the real gameplay scene: a guard patrols its sidewalk while the player is far,
// and once the player walks within forty units it runs at them, stops thirty short and stands
// idle facing them.
#include <gtest/gtest.h>

#include "actors/ai_look.h"
#include "actors/nav_way_points.h"
#include "levelplay/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/character_controller.h"
#include "platform/settings/settings.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Characters : ::testing::Test {
  World world;
  GameObject* root = nullptr;
  void start(int n) {
    gameManager* gm = startLevel(world, n);
    ASSERT_NE(gm, nullptr);
    // Levels are numbered from 1 and stored from 0. The paths passed to find begin at this level's
    // root, so start has to run first.
    root = gm->AllLevelsData[n - 1].Levels.get();
    ASSERT_NE(root, nullptr);
  }
  GameObject& find(const std::string& path) {
    GameObject* o = root->findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

// Characters already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GuardLevels : public Characters, public ::testing::WithParamInterface<int> {};

TEST_P(GuardLevels, WalkingTowardsTheGuardMakesItRunAtThePlayerAndStopShort) {
  start(GetParam());
  GameObject& guard = find("Guards/Guard");
  GameObject& player = find("Missions/OnFoot/Player");
  auto* patrol = guard.getComponent<NavWayPoints>();
  auto* anim = guard.getComponent<Animator>();
  world.seconds(1.0);
  ASSERT_TRUE(guard.getComponent<NavMeshAgent>()->isOnNavMesh());
  EXPECT_FALSE(patrol->IsAttack) << "still far: patrolling";
  EXPECT_TRUE(anim->GetBool("Run"));
  const float startZ = guard.transform().position().z;
  world.seconds(2.0);
  EXPECT_LT(guard.transform().position().z, startZ - 4.0f) << "walks its route down the sidewalk";

  // The player steps up the street; the guard, walking its route, turns on them within 40.
  auto* mover = player.getComponent<CharacterController>();
  // 45 frames at 4 units a second carry the player 3 units towards +Z, against the guard, who
  // walks towards -Z. The small downward part keeps the mover on the ground.
  for (int i = 0; i < 45; ++i) {
    mover->Move({0, -0.02f, 4.0f / 60.0f});
    world.frames(1);
  }
  // Waits up to 25 seconds at 60 frames a second; the assertion after it tells an attack from a
  // wait that ran out.
  for (int i = 0; i < 60 * 25 && !patrol->IsAttack; ++i) world.frames(1);
  ASSERT_TRUE(patrol->IsAttack);
  EXPECT_TRUE(guard.getComponent<AILook>()->enabled());
  world.seconds(8.0);
  const float d = glm::distance(guard.transform().position(), player.transform().position());
  // The guard turns on the player within 40 and stops at 30: the upper limit allows half a unit
  // over, the lower one catches a guard that runs on too far.
  EXPECT_LE(d, 30.5f);
  EXPECT_GT(d, 27.0f) << "stops short of the player";
  EXPECT_TRUE(anim->GetBool("Idle"));
  EXPECT_FALSE(anim->GetBool("Run"));
  ASSERT_TRUE(anim->playingClip());
  EXPECT_EQ(anim->playingClip()->name, "Idle");
  const glm::vec3 to = glm::normalize(player.transform().position() - guard.transform().position());
  // The dot product of two unit vectors is the cosine of the angle between them; 0.95 allows about
  // 18 degrees.
  EXPECT_GT(glm::dot(guard.transform().forward(), to), 0.95f) << "faces the player";
  EXPECT_EQ(world.log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, GuardLevels, ::testing::Values(1, 6, 9));

TEST_F(Characters, EveryLevelBuildsItsNavigationMeshWhenItsGuardsArrive) {
  for (int n : {1, 6, 9}) {
    // Each level gets a fresh world and the fixture's own stays unused. Level_Number has to be set
    // before GamePlay loads, so that the scene opens on that level.
    World w;
    settingsOf(w.engine()).setInt("Level_Number", n);
    ASSERT_TRUE(w.loadScene("GamePlay"));
    w.frames(3);
    NavSystem* nav = w.engine().findService<NavSystem>();
    ASSERT_NE(nav, nullptr) << n;
    EXPECT_TRUE(nav->mesh().ready()) << n;
    EXPECT_GT(nav->mesh().polygonCount(), 20) << n;
    EXPECT_EQ(w.log().errorCount(), 0) << n;
  }
}

TEST_F(Characters, PedestriansAndThePlayerWalkWithMovingLimbs) {
  start(1);
  GameObject& ped = find("Pedestrians/Pedestrian 0");
  auto* anim = ped.getComponent<Animator>();
  world.seconds(1.5);
  ASSERT_TRUE(anim->playingClip());
  EXPECT_EQ(anim->playingClip()->name, "Walk");
  const int leg = anim->avatarData()->skeleton.find("Foot.L");
  // Matrices relative to the model leave out the walk along the road, so the difference between
  // the two samples is the swing of the leg alone.
  const glm::vec3 a = glm::vec3(anim->boneModelMatrices()[static_cast<std::size_t>(leg)][3]);
  world.seconds(0.5);
  const glm::vec3 b = glm::vec3(anim->boneModelMatrices()[static_cast<std::size_t>(leg)][3]);
  EXPECT_GT(glm::distance(a, b), 0.1f) << "half a stride later the foot is elsewhere";
  EXPECT_NEAR(anim->clipSpeed, 1.0f / 1.4f, 0.05f) << "a slow walker steps slowly";

  GameObject& player = find("Missions/OnFoot/Player");
  auto* walker = player.getComponent<Animator>();
  auto* mover = player.getComponent<CharacterController>();
  // Half a second at 5 units a second, given straight to the mover; the Run clip has to follow
  // from that movement, as the test sets no animator flag.
  for (int i = 0; i < 30; ++i) {
    mover->Move({0, -0.02f, 5.0f / 60.0f});
    world.frames(1);
  }
  ASSERT_TRUE(walker->playingClip());
  EXPECT_EQ(walker->playingClip()->name, "Run");
}

TEST_F(Characters, AStruckPedestrianStopsAndFallsOverOnItsBack) {
  start(1);
  GameObject& ped = find("Pedestrians/Pedestrian 0");
  auto* anim = ped.getComponent<Animator>();
  world.seconds(1.0);
  anim->SetBool("IsDie", true);
  world.seconds(2.0);
  ASSERT_TRUE(anim->playingClip());
  EXPECT_EQ(anim->playingClip()->name, "Die");
  // Taken two seconds after IsDie is set, so that a body still walking on would show as a shift
  // during the next second.
  const glm::vec3 lying = ped.transform().position();
  world.seconds(1.0);
  EXPECT_LT(glm::distance(ped.transform().position(), lying), 1e-4f) << "no longer walking";
  const int head = anim->avatarData()->skeleton.find("Head");
  EXPECT_LT(anim->boneWorldMatrix(head)[3].y, 0.5f) << "the head is down on the road";
}

TEST_F(Characters, WornItemsRideOnTheHeadAsThePlayerRuns) {
  start(1);
  GameObject& player = find("Missions/OnFoot/Player");
  GameObject* items = player.findChild("Items");
  ASSERT_NE(items, nullptr);
  auto* anim = player.getComponent<Animator>();
  const int top = anim->avatarData()->skeleton.find("HeadTop");
  auto* mover = player.getComponent<CharacterController>();
  for (int i = 0; i < 40; ++i) {
    mover->Move({0, -0.02f, 5.0f / 60.0f});
    world.frames(1);
    // Checked on every frame: the player moves about 0.083 a frame, so items lagging a single
    // frame behind would miss the 0.001 limit by far.
    EXPECT_LT(
        glm::distance(items->transform().position(), glm::vec3(anim->boneWorldMatrix(top)[3])),
        1e-3f);
  }
  EXPECT_EQ(anim->playingClip()->name, "Run");
}

TEST_F(Characters, TheCutSceneAttendantKeepsBothHandsOnTheCarRoof) {
  start(3);
  GameObject& cs = find("Missions/CutScene");
  // The test switches the cut scene on itself, then gives it a second to bring the hands to their
  // points before they are measured.
  cs.setActive(true);
  world.seconds(1.0);
  auto* anim = find("Missions/CutScene/Attendant").getComponent<Animator>();
  const auto& s = anim->avatarData()->skeleton;
  for (auto [bone, point] :
       {std::pair{"Hand.L", "Missions/CutScene/Roof Hands/Left Hand Point"},
        std::pair{"Hand.R", "Missions/CutScene/Roof Hands/Right Hand Point"}}) {
    const glm::vec3 hand = glm::vec3(anim->boneWorldMatrix(s.find(bone))[3]);
    EXPECT_LT(glm::distance(hand, find(point).transform().position()), 0.02f) << bone;
  }
}

}  // namespace
