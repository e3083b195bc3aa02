/*
 * Checks the physics world through its public calls: bodies are described, added and stepped, then
 * poses, rays and contact events are compared with hand-worked values. Contact events belong to
 * the latest step, so the fixture's run() reads both lists after each one and adds up the entries
 * and exits of one pair. Bodies carry a numeric user id, and the tests use it to recognise them in
 * events and ray hits. Several tests chain phases on the same body, so each phase starts from
 * where the last one left it.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace kb {
namespace {

constexpr float kStep = 0.02f;
constexpr std::uint64_t kFloorUser = 100;
constexpr std::uint64_t kBoxUser = 200;

// Leaves the body kind at its default; callers adjust the returned description to make it a
// trigger, put it on another layer or turn it kinematic.
BodyDesc staticBox(glm::vec3 centre, glm::vec3 half, std::uint64_t user) {
  BodyDesc d;
  d.shape = ShapeDesc::box(half);
  d.position = centre;
  d.userId = user;
  return d;
}

// A cube of 1 m a side, so at rest its centre lies 0.5 m above whatever it stands on.
BodyDesc dynamicBox(glm::vec3 centre, std::uint64_t user) {
  BodyDesc d;
  d.shape = ShapeDesc::box(glm::vec3(0.5f));
  d.kind = BodyKind::Dynamic;
  d.mass = 2.0f;
  d.position = centre;
  d.userId = user;
  return d;
}

// Accepts the two ids in either order, since an event does not promise which body comes first.
int countPairs(const std::vector<ContactEvent>& events, std::uint64_t u1, std::uint64_t u2,
               ContactKind kind) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
    return e.kind == kind && ((e.userA == u1 && e.userB == u2) || (e.userA == u2 && e.userB == u1));
  }));
}

// A world with a large floor whose top face is y = 0.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsWorldTest() {
    floor = world.addBody(staticBox({0, -0.5f, 0}, {50, 0.5f, 50}, kFloorUser));
  }

  // Steps n times and returns the enter / exit events of the given pair over those steps.
  std::pair<int, int> run(int n, std::uint64_t u1, std::uint64_t u2, ContactKind kind) {
    int began = 0, ended = 0;
    // Reading after the whole loop would miss events from earlier steps, and a resting pair that
    // was reported again would go unnoticed.
    for (int i = 0; i < n; ++i) {
      world.step(kStep);
      began += countPairs(world.newContacts(), u1, u2, kind);
      ended += countPairs(world.endedContacts(), u1, u2, kind);
    }
    return {began, ended};
  }

  PhysicsWorld world;
  BodyId floor;
};

TEST_F(PhysicsWorldTest, DynamicBoxFallsOntoFloorAndRests) {
  BodyId box = world.addBody(dynamicBox({0, 3, 0}, kBoxUser));
  // Twenty steps are 0.4 s, a fall of nearly 0.8 m, so the box is still in the air at this check.
  // Landing takes about 0.7 s in total, and the next 200 steps leave it time to come to rest.
  for (int i = 0; i < 20; ++i) world.step(kStep);
  EXPECT_LT(world.getTransform(box).position.y, 3.0f - 0.1f) << "gravity pulls it down";
  for (int i = 0; i < 200; ++i) world.step(kStep);
  EXPECT_NEAR(world.getTransform(box).position.y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(world.getLinearVelocity(box)), 0.01f);
}

TEST_F(PhysicsWorldTest, CollisionReportedOncePerTouchAndAgainAfterSeparating) {
  BodyId box = world.addBody(dynamicBox({0, 2, 0}, kBoxUser));
  auto [began, ended] = run(150, kBoxUser, kFloorUser, ContactKind::Collision);
  EXPECT_EQ(began, 1) << "resting contact must not repeat";
  EXPECT_EQ(ended, 0);

  // Lift it clear and let it land again.
  world.setTransform(box, Pose{{0, 2, 0}}, true);
  // Makes the second fall start from rest. The exit counted below comes from lifting the box, and
  // the entry from its second landing.
  world.setLinearVelocity(box, glm::vec3(0.0f));
  std::tie(began, ended) = run(150, kBoxUser, kFloorUser, ContactKind::Collision);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
}

TEST_F(PhysicsWorldTest, CollisionEventCarriesBothBodiesPointNormalAndImpactSpeed) {
  BodyId box = world.addBody(dynamicBox({0, 2, 0}, kBoxUser));
  // Stops at the first step with a contact, because another step would replace the list that the
  // checks below read.
  for (int i = 0; i < 100; ++i) {
    world.step(kStep);
    if (!world.newContacts().empty()) break;
  }
  // A box landing flat touches at several points, yet the pair must give a single event.
  ASSERT_EQ(world.newContacts().size(), 1u);
  const ContactEvent& e = world.newContacts().front();
  // Either body may be A, so the checks below pick fields and flip signs to see the contact from
  // the box.
  const bool boxIsA = e.bodyA == box;
  EXPECT_EQ(boxIsA ? e.bodyB : e.bodyA, floor);
  EXPECT_EQ(boxIsA ? e.userA : e.userB, kBoxUser);
  EXPECT_EQ(boxIsA ? e.userB : e.userA, kFloorUser);
  EXPECT_NEAR(e.point.y, 0.0f, 0.06f) << "within one step's penetration at this speed";
  // The normal points from B to A, so towards the box when the box is A.
  EXPECT_GT((boxIsA ? 1.0f : -1.0f) * e.normal.y, 0.9f);
  // Fell 1.5 m: about 5.4 m/s of approach, seen from the box as moving down.
  EXPECT_LT((boxIsA ? 1.0f : -1.0f) * e.relativeVelocity.y, -4.0f);
}

TEST_F(PhysicsWorldTest, TriggerReportsEntryOnceWhileInsideAndAgainOnReentry) {
  world.setGravity(glm::vec3(0.0f));
  BodyDesc zone = staticBox({0, 2, 5}, {1, 1, 1}, 300);
  zone.trigger = true;
  world.addBody(zone);
  BodyId box = world.addBody(dynamicBox({0, 2, 0}, kBoxUser));

  world.setLinearVelocity(box, {0, 0, 5});
  auto [began, ended] = run(50, kBoxUser, 300, ContactKind::Trigger);  // travels 5 m
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 0);
  EXPECT_GT(world.getLinearVelocity(box).z, 4.9f) << "a trigger does not push back";

  world.setTransform(box, Pose{{0, 2, 5}}, true);  // park inside
  world.setLinearVelocity(box, glm::vec3(0.0f));
  // Four seconds at rest is longer than Bullet's default delay before a body may sleep, so setting
  // a velocity afterwards also has to wake the box.
  std::tie(began, ended) = run(200, kBoxUser, 300, ContactKind::Trigger);
  EXPECT_EQ(began, 0) << "staying inside raises nothing";
  EXPECT_EQ(ended, 0);

  // Fifty steps carry it from z = 5 to 10, past the exit at 6.5. The 40 steps back end at z = 6,
  // inside again.
  world.setLinearVelocity(box, {0, 0, 5});
  std::tie(began, ended) = run(50, kBoxUser, 300, ContactKind::Trigger);
  EXPECT_EQ(began, 0);
  EXPECT_EQ(ended, 1) << "leaving is reported once";

  world.setLinearVelocity(box, {0, 0, -5});
  std::tie(began, ended) = run(40, kBoxUser, 300, ContactKind::Trigger);
  EXPECT_EQ(began, 1) << "re-entry is a new entry";
}

// Static bodies are left out of Bullet's per-step refresh of bounds: one that code moves must
// still be met where it now is, and a body at rest on one must stay at rest, reported asleep.
TEST_F(PhysicsWorldTest, StaticBodiesMovedByCodeAreMetWhereTheyNowAre) {
  BodyId shelf = world.addBody(staticBox({20, 5, 20}, {2, 0.1f, 2}, 400));
  // Stepping before the move lets the world work with the shelf at its old place first, so bounds
  // left behind there would show up as a missed landing.
  for (int i = 0; i < 10; ++i) world.step(kStep);
  world.setTransform(shelf, Pose{{-10, 2, 0}});
  BodyId box = world.addBody(dynamicBox({-10, 4, 0}, kBoxUser));
  // The shelf's top is at 2.1, so the box rests at 2.6. Six seconds leave time to land and then
  // fall asleep.
  EXPECT_EQ(run(300, kBoxUser, 400, ContactKind::Collision).first, 1);
  EXPECT_NEAR(world.getTransform(box).position.y, 2.6f, 0.05f) << "it lies on the shelf";
  // Starts as true so that the false expected below can only come from readPose().
  bool awake = true;
  Pose pose;
  ASSERT_TRUE(world.readPose(box, pose, awake));
  EXPECT_FALSE(awake);
  EXPECT_NEAR(pose.position.y, 2.6f, 0.05f);
}

TEST_F(PhysicsWorldTest, IgnoredPairPassesThroughAndRaisesNothing) {
  BodyId shelf = world.addBody(staticBox({0, 2, 0}, {3, 0.1f, 3}, 400));
  BodyId box = world.addBody(dynamicBox({0, 4, 0}, kBoxUser));
  world.ignoreCollision(box, shelf);
  auto [began, ended] = run(150, kBoxUser, 400, ContactKind::Collision);
  EXPECT_EQ(began, 0);
  EXPECT_NEAR(world.getTransform(box).position.y, 0.5f, 0.05f) << "fell through to the floor";

  // Told to collide again, a box dropped from above lands on the shelf.
  world.ignoreCollision(box, shelf, false);
  world.setTransform(box, Pose{{0, 4, 0}}, true);
  std::tie(began, ended) = run(150, kBoxUser, 400, ContactKind::Collision);
  EXPECT_EQ(began, 1);
  EXPECT_NEAR(world.getTransform(box).position.y, 2.6f, 0.05f);
}

// The trigger fills y = 2 to 4 straight above the floor, so the same downward ray meets the
// trigger or the floor depending on the flag alone.
TEST_F(PhysicsWorldTest, RaycastHitsClosestSolidBodyOnMaskedLayers) {
  BodyDesc zone = staticBox({0, 3, 0}, {1, 1, 1}, 300);
  zone.trigger = true;
  world.addBody(zone);
  BodyDesc other = staticBox({10, 1, 0}, {1, 1, 1}, 500);
  other.layer = 4;
  world.addBody(other);

  auto hit = world.raycast({0, 10, 0}, {0, -10, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, floor) << "triggers are skipped by default";
  EXPECT_EQ(hit->userId, kFloorUser);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);

  // The mask ~0u admits every layer, and the last argument lets triggers count, so the zone's top
  // is met before the floor.
  hit = world.raycast({0, 10, 0}, {0, -10, 0}, ~0u, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userId, 300u);

  EXPECT_FALSE(world.raycast({0, 10, 0}, {0, 5, 0})) << "segment ends above everything";
  // Layers are matched as bits: mask 2 shares none with layer 1, while mask 4 matches the box on
  // layer 4.
  EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -10, 0}, 2u)) << "floor is on layer 1";
  hit = world.raycast({10, 10, 0}, {10, -10, 0}, 4u);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userId, 500u);
}

// The ground is 1000 m across, and the rays land as far out as x = 120, z = 84, where the hit must
// still be accurate to a millimetre.
TEST(PhysicsWorldRay, PreciseOnLargeGround) {
  PhysicsWorld world;
  BodyDesc ground = staticBox({0, -0.5f, 0}, {500, 0.5f, 500}, kFloorUser);
  world.addBody(ground);
  for (float x : {0.0f, 3.3f, -7.9f, 120.0f}) {
    auto hit = world.raycast({x, 1, 0.7f * x}, {x, -1, 0.7f * x});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << "at x = " << x;
  }
}

TEST_F(PhysicsWorldTest, RemovingBodiesWhileHandlingEventsIsSafe) {
  world.addBody(dynamicBox({0, 1, 0}, kBoxUser));
  world.addBody(dynamicBox({3, 1, 0}, kBoxUser + 1));
  bool removed = false;
  for (int i = 0; i < 100 && !removed; ++i) {
    world.step(kStep);
    for (const ContactEvent& e : world.newContacts()) {
      // The loop is still walking the event list, so removing a body must leave that list intact.
      // Both boxes fall the same distance, so the floor's id may come up twice and be removed
      // again.
      world.removeBody(e.bodyA);
      world.removeBody(e.bodyB);  // the floor too: handles stay valid but name nothing
      removed = true;
    }
  }
  ASSERT_TRUE(removed);
  EXPECT_FALSE(world.hasBody(floor));
  for (int i = 0; i < 50; ++i) {
    world.step(kStep);
    EXPECT_TRUE(world.endedContacts().empty()) << "pairs of removed bodies are forgotten";
  }
  // A removed body reads as the zero position, which differs from the floor's real centre at y =
  // -0.5.
  EXPECT_EQ(world.getTransform(floor).position, glm::vec3(0.0f));
  world.applyImpulse(floor, {0, 1, 0});  // stale id: ignored
}

TEST_F(PhysicsWorldTest, FrozenRotationKeepsBodyUpright) {
  BodyDesc d = dynamicBox({0, 0.5f, 0}, kBoxUser);
  d.freezeRotation = glm::bvec3(true);
  BodyId box = world.addBody(d);
  world.applyImpulse(box, {0, 0, 5}, {0, 1, 0});  // off-centre: would tip it over
  for (int i = 0; i < 50; ++i) world.step(kStep);
  const glm::quat r = world.getTransform(box).rotation;
  // A quaternion and its negative are the same rotation, so only the size of w matters.
  EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-4f);
  EXPECT_GT(world.getTransform(box).position.z, 0.5f) << "the impulse still moves it";
}

TEST_F(PhysicsWorldTest, KinematicBodyFollowsSetTransformAndPushesDynamicBodies) {
  BodyDesc pusher = staticBox({0, 0.5f, -2}, {0.5f, 0.5f, 0.5f}, 600);
  pusher.kind = BodyKind::Kinematic;
  BodyId kin = world.addBody(pusher);
  BodyId box = world.addBody(dynamicBox({0, 0.5f, 0}, kBoxUser));
  for (int i = 1; i <= 100; ++i) {
    // The pose is set before each step, 0.04 m at a time or 2 m/s, so the solver meets a moving
    // body and not one jump. The pusher ends at z = 2 with its front face at 2.5, and the box's
    // centre must lie beyond that.
    world.setTransform(kin, Pose{{0, 0.5f, -2 + 0.04f * i}});
    world.step(kStep);
  }
  EXPECT_NEAR(world.getTransform(kin).position.z, 2.0f, 1e-4f);
  EXPECT_GT(world.getTransform(box).position.z, 2.5f);
}

// In order: a moving triangle mesh, an index of 3 with vertices 0 to 2, a dynamic body without
// mass, a box with no height, and a capsule whose height of 1 cannot hold two caps of radius 1.
// Each must throw and leave no body behind.
TEST(PhysicsWorldDesc, RefusesDescriptionsBulletCannotUse) {
  PhysicsWorld world;
  BodyDesc dynMesh;
  dynMesh.shape = ShapeDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
  dynMesh.kind = BodyKind::Dynamic;
  BodyDesc badIndex;
  badIndex.shape = ShapeDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
  BodyDesc massless = dynamicBox({0, 0, 0}, 1);
  massless.mass = 0.0f;
  BodyDesc flatBox;
  flatBox.shape = ShapeDesc::box({1, 0, 1});
  BodyDesc shortCapsule;
  shortCapsule.shape = ShapeDesc::capsule(1.0f, 1.0f);
  for (const BodyDesc& d : {dynMesh, badIndex, massless, flatBox, shortCapsule}) {
    EXPECT_THROW(world.addBody(d), std::invalid_argument);
  }
  EXPECT_EQ(world.bodyCount(), 0u);
}

// The two triangles are wound to face up and have no thickness. The ball has to be caught by the
// surface itself, with its centre one radius above it.
TEST(PhysicsWorldMesh, StaticTriangleMeshIsSolid) {
  PhysicsWorld world;
  BodyDesc ground;
  ground.shape =
      ShapeDesc::mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  world.addBody(ground);
  BodyDesc ball;
  ball.shape = ShapeDesc::sphere(0.5f);
  ball.kind = BodyKind::Dynamic;
  ball.position = {0, 3, 0};
  BodyId id = world.addBody(ball);
  for (int i = 0; i < 150; ++i) world.step(kStep);
  EXPECT_NEAR(world.getTransform(id).position.y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace kb
