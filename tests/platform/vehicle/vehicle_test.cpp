/*
 * Simulates a car on flat ground in fixed steps and checks how it settles, speeds up, brakes,
 * steers, coasts and meets a wall. The fixture builds the ground and the car and lets it settle;
 * tests then set throttle, steer and hand brake, step the world, and read back speed, steering,
 * chassis and wheel poses. Input set once is expected to hold until the next setInput. The upright
 * check lives in the fixture's step(), so a loop that steps the world directly goes without it.
 */
#include "platform/vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/physics/physics_world.h"

namespace kb {
namespace {

constexpr float kStep = 0.02f;
// Must stay the inverse of kStep: 50 steps of 0.02 s make the one second that drive() and cruise()
// count by.
constexpr int kPerSecond = 50;
constexpr std::uint64_t kCarUser = 7;
constexpr std::uint64_t kGroundUser = 100;

float heading(const Vehicle& car) {
  const glm::vec3 f = car.forward();
  return std::atan2(f.x, f.z);  // 0 along +Z, positive towards +X
}

// A car at rest on wide flat ground (top at y = 0), facing +Z.
class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    BodyDesc ground;
    ground.shape = ShapeDesc::box({500, 0.5f, 500});
    ground.position = {0, -0.5f, 0};
    ground.userId = kGroundUser;
    world.addBody(ground);
    VehicleDesc desc;
    desc.position = {0, 1.0f, 0};
    desc.userId = kCarUser;
    car = std::make_unique<Vehicle>(world, desc);
    drive(0, 0, 1.0f);
  }

  void drive(float throttle, float steer, float seconds, bool handBrake = false) {
    car->setInput(throttle, steer, handBrake);
    // The cast drops a part step: 0.25 s gives 12.5, so 12 steps run.
    for (int i = 0; i < static_cast<int>(seconds * kPerSecond); ++i) step();
  }

  void step() {
    world.step(kStep);
    // A y of 0.9 for the rotated up vector allows a tilt of about 26 degrees.
    EXPECT_GT((car->chassisTransform().rotation * glm::vec3(0, 1, 0)).y, 0.9f) << "tipping";
  }

  // Steps with throttle chosen to hold a speed.
  void cruise(float targetSpeed, float steer, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kPerSecond); ++i) {
      // Chosen afresh before each step, so the speed hovers around the target; above it the car
      // coasts rather than brakes.
      car->setInput(car->speed() < targetSpeed ? 0.5f : 0.0f, steer, false);
      step();
    }
  }

  // Declared before the car, which is built on it, so that the car is destroyed first.
  PhysicsWorld world;
  std::unique_ptr<Vehicle> car;
};

TEST_F(VehicleTest, SettlesOnItsWheels) {
  EXPECT_EQ(car->wheelsOnGround(), 4);
  EXPECT_NEAR(car->speed(), 0.0f, 0.01f);
  ASSERT_EQ(car->wheelCount(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const WheelPose w = car->wheel(i);
    EXPECT_TRUE(w.inContact);
    EXPECT_NEAR(w.position.y, car->desc().wheelRadius, 0.03f) << "wheel " << i;
    // The car stands at the origin facing +Z, so a wheel's sign in z tells front from rear.
    EXPECT_EQ(w.front, w.position.z > 0.0f);
  }
}

TEST_F(VehicleTest, AcceleratesForwardAlongFacingUpToTopSpeed) {
  float last = car->speed();
  for (int s = 0; s < 3; ++s) {
    drive(1, 0, 1.0f);
    EXPECT_GT(car->speed(), last + 1.0f) << "second " << s;
    last = car->speed();
  }
  const glm::vec3 p = car->chassisTransform().position;
  EXPECT_GT(p.z, 8.0f);
  EXPECT_NEAR(p.x, 0.0f, 0.2f) << "goes straight";
  EXPECT_LT(std::abs(glm::dot(world.getLinearVelocity(car->body()), glm::vec3(1, 0, 0))), 0.1f)
      << "no sideways drift";
  EXPECT_GT(car->rpmLike(), 0.5f);

  drive(1, 0, 10.0f);
  EXPECT_NEAR(car->speed(), car->desc().topSpeed, 0.6f);
}

TEST_F(VehicleTest, BrakesToStopThenReverses) {
  drive(1, 0, 3.0f);
  ASSERT_GT(car->speed(), 8.0f);
  car->setInput(-1, 0, false);
  int stopped = -1;
  for (int i = 0; i < 4 * kPerSecond && stopped < 0; ++i) {
    step();
    // Keeps the index of the first step below 0.5 m/s and ends the loop; -1 means the car never
    // got that slow.
    if (car->speed() < 0.5f) stopped = i;
  }
  ASSERT_GE(stopped, 0) << "did not stop within 4 s";
  EXPECT_GT(car->speed(), -0.5f) << "stops before reversing";
  const float zStopped = car->chassisTransform().position.z;

  drive(-1, 0, 6.0f);
  EXPECT_NEAR(car->speed(), -car->desc().reverseTopSpeed, 0.5f);
  EXPECT_LT(car->chassisTransform().position.z, zStopped - 10.0f) << "reversed along -Z";
}

TEST_F(VehicleTest, ComesToRestWithNoInput) {
  drive(1, 0, 2.0f);
  drive(0, 0, 8.0f);
  EXPECT_LT(std::abs(car->speed()), 0.05f);
  const glm::vec3 at = car->chassisTransform().position;
  // A speed just under 0.05 m/s could still cover 0.1 m in two seconds, so the position is
  // compared as well.
  drive(0, 0, 2.0f);
  EXPECT_LT(glm::length(car->chassisTransform().position - at), 0.02f) << "creeps";
}

TEST_F(VehicleTest, SteeringTurnsTightlyAtParkingSpeed) {
  struct Case {
    float steer;
    float sign;
  };
  for (Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}}) {
    SCOPED_TRACE(c.steer);
    car->reset(Pose{{0, 1.0f, 0}});
    drive(0, 0, 1.0f);
    cruise(3.0f, c.steer, 2.0f);  // into a steady turn
    const float h0 = heading(*car);
    cruise(3.0f, c.steer, 2.0f);
    float turned = heading(*car) - h0;
    // Wraps the difference into -pi..pi, since heading() jumps there: from 3.0 to -2.9 the raw
    // -5.9 becomes 0.38.
    turned = std::atan2(std::sin(turned), std::cos(turned));
    EXPECT_GT(c.sign * turned, 0.5f) << "turns towards the steering side";
    // Arc length over angle: 3 m/s for 2 s is 6 m, and a turn of 1.2 rad over it gives a radius of
    // 5 m.
    const float radius = std::abs(car->speed()) * 2.0f / std::abs(turned);
    EXPECT_LT(radius, 7.0f);
    EXPECT_GT(radius, 3.5f);
  }
}

// The wheels turn at a steady pace towards lock, standing or rolling, so a short press is a
// small correction; at speed they take longer, and letting go brings them straight again.
TEST_F(VehicleTest, SteeringRampsTowardsLockAndBackStandingOrRolling) {
  struct Case {
    const char* what;
    float speed;      // m/s held while steering
    float tapShare;   // most of full lock after a 0.1 s press
    float fullAfter;  // seconds by which the wheels are at full lock
  };
  for (Case c : {Case{"standing", 0.0f, 0.4f, 0.35f}, Case{"rolling", 6.0f, 0.25f, 0.55f}}) {
    SCOPED_TRACE(c.what);
    car->reset(Pose{{0, 1.0f, 0}});
    if (c.speed > 0.0f)
      cruise(c.speed, 0.0f, 3.0f);
    else
      drive(0, 0, 0.5f);
    const float throttle = c.speed > 0.0f ? 0.5f : 0.0f;
    drive(throttle, 1.0f, 0.1f);
    EXPECT_GT(car->steering(), 0.1f) << "the wheels turn at once";
    EXPECT_LT(car->steering(), c.tapShare) << "a tap is not full lock";
    drive(throttle, 1.0f, c.fullAfter - 0.1f);
    // Full lock shrinks with speed: 1 when standing, 0.5 at steerFadeSpeed. The car's present
    // speed is used because a fixed throttle need not hold c.speed.
    const float lockAtSpeed =
        1.0f / (1.0f + std::pow(car->speed() / car->desc().steerFadeSpeed, 2.0f));
    EXPECT_NEAR(car->steering(), lockAtSpeed, 0.03f);
    // The extra 0.02 s is one more step, covering the part step that drive() drops.
    drive(throttle, 0.0f, car->desc().steerCentreTime + 0.02f);
    EXPECT_NEAR(car->steering(), 0.0f, 0.01f) << "straight again once let go";
  }
  // Standing, the front wheels show the turn.
  car->reset(Pose{{0, 1.0f, 0}});
  drive(0, -1.0f, 0.5f);
  // With straight wheels the axle is square to the car's forward and the dot product is 0; above
  // 0.3 means more than about 17 degrees of turn.
  const glm::vec3 axle = car->wheel(0).rotation * glm::vec3(1, 0, 0);
  // Turned to the left, the wheel's right-hand end swings forwards.
  EXPECT_GT(glm::dot(axle, car->forward()), 0.3f) << "turned while the car stands";
  EXPECT_NEAR(car->speed(), 0.0f, 0.05f);
}

// Parking pace: a light pedal creeps and no faster, and letting go rolls the car on to a
// gentle stop instead of locking the wheels.
TEST_F(VehicleTest, ALightPedalCreepsAndLettingGoStopsGently) {
  drive(0.3f, 0, 4.0f);
  EXPECT_NEAR(car->speed(), car->desc().creepSpeed, 0.2f);
  float hardest = 0.0f, last = car->speed();
  const float z0 = car->chassisTransform().position.z;
  for (int i = 0; i < 3 * kPerSecond; ++i) {
    car->setInput(0, 0, false);
    step();
    // Speed lost in one step over its length: 0.1 m/s in 0.02 s is 5 m/s². Starting from 0, the
    // maximum ignores steps that gain speed.
    hardest = std::max(hardest, (last - car->speed()) / kStep);
    last = car->speed();
  }
  EXPECT_LT(std::abs(car->speed()), 0.02f);
  // The brake pedal takes 8 to 10 m/s² off; rolling to a stop never comes near that.
  EXPECT_LT(hardest, 5.0f) << "m/s² at the hardest moment of the stop";
  EXPECT_GT(car->chassisTransform().position.z - z0, 0.4f) << "rolls on a little";
  EXPECT_LT(car->chassisTransform().position.z - z0, 1.5f);
}

TEST_F(VehicleTest, StaysUprightInBriskTurn) {
  drive(1, 0, 2.5f);
  ASSERT_GT(car->speed(), 9.0f);
  for (int i = 0; i < 5 * kPerSecond; ++i) {
    car->setInput(0.5f, 1.0f, false);
    step();  // checks the up vector
    EXPECT_GE(car->wheelsOnGround(), 3);
  }
}

TEST_F(VehicleTest, HandBrakeLocksRearWheels) {
  drive(1, 0, 2.5f);
  const float before = car->speed();
  drive(0, 0, 1.0f, true);
  EXPECT_LT(car->speed(), before - 2.5f) << "slows much faster than coasting";
  const glm::quat rear1 = car->wheel(2).rotation;
  const glm::quat front1 = car->wheel(0).rotation;
  drive(0, 0, 0.2f, true);
  // The absolute dot product of two rotations is the cosine of half the angle between them, so
  // 0.9999 splits at about 1.6 degrees; abs is needed because q and -q are the same rotation.
  EXPECT_GT(std::abs(glm::dot(rear1, car->wheel(2).rotation)), 0.9999f) << "rear wheel spins";
  EXPECT_LT(std::abs(glm::dot(front1, car->wheel(0).rotation)), 0.9999f) << "front rolls on";
}

TEST_F(VehicleTest, HittingWallRaisesCollisionEvent) {
  BodyDesc wall;
  wall.shape = ShapeDesc::box({5, 1.5f, 0.5f});
  wall.position = {0, 1.5f, 15};
  wall.userId = 900;
  world.addBody(wall);
  car->setInput(1, 0, false);
  int hits = 0;
  for (int i = 0; i < 6 * kPerSecond; ++i) {
    world.step(kStep);
    for (const ContactEvent& e : world.newContacts()) {
      // The sum matches the pair whichever body comes first: car and wall give 907, car and ground
      // 107, wall and ground 1000. New ids must keep these sums distinct.
      if (e.kind == ContactKind::Collision && e.userA + e.userB == kCarUser + 900) ++hits;
      EXPECT_NE(e.userA + e.userB, kCarUser + kGroundUser) << "the chassis never touches ground";
    }
  }
  EXPECT_EQ(hits, 1) << "pressed against the wall it stays one contact";
  // The wall's near face is at z 14.5, so the chassis centre has to stay at least 2 m short of it,
  // below 12.5.
  EXPECT_LT(car->chassisTransform().position.z, 15.0f - 0.5f - 2.0f);
}

}  // namespace
}  // namespace kb
