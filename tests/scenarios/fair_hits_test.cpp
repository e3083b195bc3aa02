// What counts as a hit in level 1's street, driven by hand: rubbing along the kerb and climbing
// it is driving, a wall met at town speed is one hit, and nosing into it at walking pace is none.
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle.h"
#include "support/driving_level.h"

using namespace kb;
using namespace kb::test;

namespace {

struct FairHits : DrivingLevel {
  // Holds the car near a speed (m/s) with the pedal, steering as given, for some seconds.
  void cruise(float speed, float steer, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      input().injectAxis("Vertical", car->speed() < speed ? 1.0f : 0.0f);
      input().injectAxis("Horizontal", steer);
      world.frames(1);
    }
  }
};

// Level 1's pavement runs from x = 7 to 10.5 along the street, 0.15 m high. The car turns in
// to it at 10 km/h, climbs it and runs on along it, the right-hand wheels up, for two seconds.
TEST_F(FairHits, MountingAndRubbingAlongTheKerbIsNoHit) {
  start(1);
  placeCar({3.0f, 0.9f, -30.0f}, 30.0f);
  float highestWheel = 0.0f;
  double along = 0.0;
  for (int i = 0; i < 60 * 8 && along < 2.0; ++i) {
    const float heading = carObj->transform().forward().x;
    const bool atKerb = carPos().x > 6.0f;
    input().injectAxis("Vertical", car->speed() < 10.0f / 3.6f ? 1.0f : 0.0f);
    input().injectAxis(
        "Horizontal",
        atKerb ? glm::clamp(0.8f * (6.8f - carPos().x) - 3.0f * heading, -1.0f, 1.0f) : 0.0f);
    world.frames(1);
    for (std::size_t w = 0; w < 4; ++w)
      highestWheel = std::max(
          highestWheel, car->vehicle()->wheel(w).position.y - car->vehicle()->desc().wheelRadius);
    if (atKerb) along += 1.0 / 60;
  }
  EXPECT_GT(highestWheel, 0.1f) << "a wheel went up the kerb";
  EXPECT_EQ(gm->HitCount, 0);
  for (const auto& e : world.log().entries())
    if (e.text.find("the car hit") != std::string::npos) ADD_FAILURE() << e.text;
  EXPECT_LT(carPos().x, 8.5f) << "still along the kerb";
}

struct WallCase {
  float kmh;
  int hits;
};
class IntoTheWall : public FairHits, public ::testing::WithParamInterface<WallCase> {};

// The wall across the street's north end, at z = 55.5, met head on.
TEST_P(IntoTheWall, CountsAHitOnlyAboveWalkingPace) {
  start(1);
  placeCar({1.5f, 0.9f, 38.0f}, 0.0f);
  const float speed = GetParam().kmh / 3.6f;
  float atImpact = 0.0f;
  for (int i = 0; i < 60 * 20 && carPos().z < 52.0f; ++i) {
    cruise(speed, 0.0f, 1.0 / 60);
    atImpact = car->speed();
  }
  cruise(speed, 0.0f, 3.0);  // into the wall and pressed against it
  input().injectAxis("Vertical", 0.0f);
  world.seconds(3.0);
  EXPECT_NEAR(atImpact * 3.6f, GetParam().kmh, 1.5f);
  const float front = carPos().z + car->size.z * 0.5f;
  EXPECT_GT(front, 55.5f - 0.3f) << "reached the wall";
  EXPECT_LT(front, 55.8f) << "and was stopped by it";
  EXPECT_EQ(gm->HitCount, GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Speeds, IntoTheWall,
                         ::testing::Values(WallCase{15.0f, 1}, WallCase{4.0f, 0}));

}  // namespace
