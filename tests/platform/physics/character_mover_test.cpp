/*
 * Drives a capsule-shaped mover through small scenes of static boxes, ramps and triggers, and
 * checks where it ends up and what it reports. The fixture supplies a floor and a mover, and most
 * tests first call settle() so that later distances start from firm ground. A frame moves the
 * mover first and steps the world second; the move result therefore describes that one move, while
 * contact events are read from the world after the step. Expected positions come from the frame
 * count times the walk step, less the mover's radius where something blocks it.
 */
#include "platform/physics/character_mover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/physics/physics_world.h"

namespace kb {
namespace {

constexpr float kFrame = 0.02f;
constexpr float kWalk = 0.1f;  // 5 m/s at the physics rate
constexpr std::uint64_t kMoverUser = 1;
constexpr std::uint64_t kFloorUser = 100;
constexpr std::uint64_t kWallUser = 101;

// Sizes are half extents: a centre at y = -0.5 with a half height of 0.5 puts the top face at y =
// 0.
BodyId addBox(PhysicsWorld& world, glm::vec3 centre, glm::vec3 half, std::uint64_t user,
              glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  BodyDesc d;
  d.shape = ShapeDesc::box(half);
  d.position = centre;
  d.rotation = rotation;
  d.userId = user;
  return world.addBody(d);
}

// A ramp rising along +Z from the floor at z = 0, as a static triangle mesh.
void addRamp(PhysicsWorld& world, float degrees, float length, std::uint64_t user) {
  // Length is the horizontal run, not the slope length: 10 m at 30 degrees rises to about 5.77 m.
  const float top = length * std::tan(glm::radians(degrees));
  BodyDesc d;
  // This winding gives normals that point up and back towards -Z, the side the mover approaches
  // from.
  d.shape = ShapeDesc::mesh({{-3, 0, 0}, {3, 0, 0}, {3, top, length}, {-3, top, length}},
                            {0, 2, 1, 0, 3, 2});
  d.userId = user;
  world.addBody(d);
}

// Floor top at y = 0; a mover of radius 0.4 and height 1.8 standing at the origin.
class CharacterMoverTest : public ::testing::Test {
 protected:
  CharacterMoverTest() {
    addBox(world, {0, -0.5f, 0}, {50, 0.5f, 50}, kFloorUser);
    MoverDesc desc;
    desc.position = {0, 0.95f, 0};
    desc.userId = kMoverUser;
    mover = std::make_unique<CharacterMover>(world, desc);
  }

  // One frame as the on-foot controller does it: a walk plus a little gravity, then a step.
  MoveResult frame(glm::vec3 horizontal) {
    // The slight downward part keeps pressing the mover onto the ground, so a walk on the flat
    // still finds the floor.
    MoveResult r = mover->move(horizontal + glm::vec3(0, -0.01f, 0));
    world.step(kFrame);
    return r;
  }

  // Ten frames allow up to 0.1 m of descent, enough to close the starting gap. A failed assertion
  // here leaves settle() but not the calling test.
  void settle() {
    for (int i = 0; i < 10; ++i) frame(glm::vec3(0.0f));
    ASSERT_TRUE(mover->isGrounded());
  }

  float footY() const { return mover->footPosition().y; }

  // Declared before the mover that is built on it, so the mover is destroyed first.
  PhysicsWorld world;
  std::unique_ptr<CharacterMover> mover;
};

TEST_F(CharacterMoverTest, GroundedOnFloorAndNotInMidAir) {
  settle();
  EXPECT_NEAR(footY(), 0.0f, 0.03f);
  MoveResult r = frame({kWalk, 0, 0});
  EXPECT_TRUE(r.grounded);
  EXPECT_TRUE(mover->isGrounded());
  EXPECT_NEAR(mover->position().x, kWalk, 1e-3f) << "walking on flat ground is unhindered";

  // At a height of 5 m, one frame's 0.01 m drop cannot reach the floor.
  mover->setPosition({0, 5, 0});
  r = frame({kWalk, 0, 0});
  EXPECT_FALSE(r.grounded);
  EXPECT_FALSE(mover->isGrounded());
  EXPECT_TRUE(r.contacts.empty());
}

// Each axis gets 0.1 / sqrt(2), about 0.071 m a frame. The wall stops z at 2 - 0.4 = 1.6 after
// some 23 frames, while x can still reach about 7.07 in 100 frames, hence the 6.5 limit.
TEST_F(CharacterMoverTest, SlidesAlongWallWhenMovingDiagonallyIntoIt) {
  addBox(world, {0, 1, 2.1f}, {20, 1, 0.1f}, kWallUser);  // face at z = 2
  settle();
  const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1)) * kWalk;
  bool touchedWall = false;
  for (int i = 0; i < 100; ++i) {
    for (const MoverContact& c : frame(diagonal).contacts) {
      // The floor can be among the contacts as well, and its normal would fail the checks below.
      if (c.userId != kWallUser) continue;
      touchedWall = true;
      EXPECT_NEAR(c.normal.z, -1.0f, 1e-2f);
      EXPECT_GT(c.moveDirection.z, 0.0f);
    }
    ASSERT_LE(mover->position().z, 2.0f - mover->radius() + 1e-3f) << "entered the wall";
  }
  EXPECT_TRUE(touchedWall);
  EXPECT_GT(mover->position().x, 6.5f) << "keeps its progress along the wall";
  EXPECT_TRUE(mover->isGrounded());
}

// Each 0.3 m move is fifteen times the wall's 0.02 m thickness, and thirty of them would cover 9
// m. The world is not stepped, so move() alone has to stop at the wall.
TEST_F(CharacterMoverTest, DoesNotTunnelThroughThinWall) {
  addBox(world, {0, 1, 2.0f}, {5, 1, 0.01f}, kWallUser);
  settle();
  for (int i = 0; i < 30; ++i) {
    mover->move({0, 0, 0.3f});
    ASSERT_LT(mover->position().z, 2.0f - mover->radius() + 1e-3f);
  }
}

TEST_F(CharacterMoverTest, WalksUpAndDownWalkableRampStayingGrounded) {
  addRamp(world, 30.0f, 10.0f, 200);
  mover->setPosition({0, 0.95f, -1});
  settle();
  float lastY = footY();
  for (int i = 0; i < 50; ++i) {
    MoveResult r = frame({0, 0, kWalk});
    EXPECT_TRUE(r.grounded) << "frame " << i << " going up";
    EXPECT_GE(footY(), lastY - 1e-3f);
    lastY = footY();
  }
  const float z = mover->position().z;
  EXPECT_GT(z, 2.5f);
  // The rounded bottom touches the slope beside its lowest point, which leaves the foot about 0.4
  // * (1 / cos 30 - 1) = 0.06 m above the surface. The tolerance covers that.
  EXPECT_NEAR(footY(), z * std::tan(glm::radians(30.0f)), 0.25f) << "stands on the ramp";

  // Going down, the ramp drops about 0.058 m a frame but the requested fall is 0.01 m. Staying
  // grounded therefore depends on the mover following the surface down.
  for (int i = 0; i < 60; ++i) {
    MoveResult r = frame({0, 0, -kWalk});
    EXPECT_TRUE(r.grounded) << "frame " << i << " going down";
  }
  EXPECT_LT(mover->position().z, -0.5f);
  EXPECT_NEAR(footY(), 0.0f, 0.03f);
}

// The slope limit is left at the description's default, which has to lie between this ramp and the
// 30 degree one. At z = 0.5 the surface is already 0.87 m high, so both limits show that no real
// climb took place.
TEST_F(CharacterMoverTest, SteepRampBeyondSlopeLimitActsAsWall) {
  addRamp(world, 60.0f, 4.0f, 200);
  mover->setPosition({0, 0.95f, -1});
  settle();
  for (int i = 0; i < 100; ++i) frame({0, 0, kWalk});
  EXPECT_LT(footY(), 0.35f) << "climbed the steep ramp";
  EXPECT_LT(mover->position().z, 0.5f);
}

TEST_F(CharacterMoverTest, StepsOverLowLedgeButNotHighOne) {
  struct Case {
    float ledge;
    bool climbs;
  };
  // Each case builds its own world and mover, so one ledge cannot affect the other. The step
  // height stays at its default and must separate 0.2 m from 0.6 m.
  for (Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
    SCOPED_TRACE(c.ledge);
    PhysicsWorld w;
    addBox(w, {0, -0.5f, 0}, {50, 0.5f, 50}, kFloorUser);
    addBox(w, {0, c.ledge / 2, 6}, {5, c.ledge / 2, 5}, 300);  // front face at z = 1
    MoverDesc desc;
    desc.position = {0, 0.95f, 0};
    CharacterMover m(w, desc);
    for (int i = 0; i < 5; ++i) m.move({0, -0.01f, 0});
    for (int i = 0; i < 40; ++i) {
      m.move({0, -0.01f, kWalk});
      w.step(kFrame);
    }
    if (c.climbs) {
      EXPECT_GT(m.position().z, 3.0f);
      EXPECT_NEAR(m.footPosition().y, c.ledge, 0.03f);
      EXPECT_TRUE(m.isGrounded());
    } else {
      EXPECT_LT(m.position().z, 1.0f - desc.radius + 1e-3f);
      EXPECT_NEAR(m.footPosition().y, 0.0f, 0.03f);
    }
  }
}

// The zone spans z = 3 to 5, and the 0.4 m radius widens that to 2.6 to 5.4 for the mover's
// centre. The four walks continue from one another, ending near z = 4, 4, 8 and 5, so their order
// matters.
TEST_F(CharacterMoverTest, EntersTriggerOnceWhileStayingInside) {
  BodyDesc zone;
  zone.shape = ShapeDesc::box({1, 1, 1});
  zone.position = {0, 1, 4};
  zone.trigger = true;
  zone.userId = 400;
  world.addBody(zone);
  settle();

  auto walk = [&](glm::vec3 step, int frames) {
    int began = 0, ended = 0;
    for (int i = 0; i < frames; ++i) {
      frame(step);
      for (const ContactEvent& e : world.newContacts()) {
        EXPECT_EQ(e.kind, ContactKind::Trigger);
        // The sum identifies the pair whichever body is listed first.
        EXPECT_EQ(e.userA + e.userB, kMoverUser + 400);
        ++began;
      }
      ended += static_cast<int>(world.endedContacts().size());
    }
    return std::pair{began, ended};
  };
  EXPECT_EQ(walk({0, 0, kWalk}, 40), std::pair(1, 0)) << "walked to z = 4, inside";
  EXPECT_EQ(walk({0, 0, 0}, 100), std::pair(0, 0)) << "stays inside";
  EXPECT_EQ(walk({0, 0, kWalk}, 40), std::pair(0, 1)) << "walked out the far side";
  EXPECT_EQ(walk({0, 0, -kWalk}, 30), std::pair(1, 0)) << "came back in";
  EXPECT_NEAR(footY(), 0.0f, 0.03f) << "a trigger does not block the mover";
}

TEST_F(CharacterMoverTest, OtherBodiesSeeAndBumpIntoIt) {
  settle();
  auto hit = world.raycast({0, 1, 5}, {0, 1, -5});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userId, kMoverUser);
  EXPECT_EQ(hit->body, mover->body());

  BodyDesc ball;
  ball.shape = ShapeDesc::sphere(0.3f);
  ball.kind = BodyKind::Dynamic;
  ball.position = {0, 1, 3};
  ball.userId = 500;
  BodyId id = world.addBody(ball);
  world.setLinearVelocity(id, {0, 0, -6});
  bool bumped = false;
  // The ball has 2.3 m to cover at 6 m/s, about 19 frames. Unhindered, 60 frames would take it to
  // roughly z = -4.
  for (int i = 0; i < 60; ++i) {
    frame(glm::vec3(0.0f));
    for (const ContactEvent& e : world.newContacts()) {
      if (e.userA + e.userB == kMoverUser + 500) bumped = true;
    }
  }
  EXPECT_TRUE(bumped);
  EXPECT_GT(world.getTransform(id).position.z, 0.3f) << "the ball did not pass through";
}

TEST_F(CharacterMoverTest, PushedOutWhenPlacedOverlappingGeometry) {
  settle();
  // setPosition() accepts the overlap; the single move that follows has to resolve it.
  mover->setPosition({0, 0.7f, 0});  // feet 0.25 m into the floor
  frame(glm::vec3(0.0f));
  EXPECT_NEAR(footY(), 0.0f, 0.03f);
}

}  // namespace
}  // namespace kb
