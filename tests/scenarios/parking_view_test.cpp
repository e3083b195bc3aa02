// The parking view of level 1's street: slow and near the bay the chase camera rises and looks
// down at the car and the bay, easing there over about a second; driving off brings it back down.
#include <gtest/gtest.h>

#include "cameras/camera_follow_script.h"
#include "support/driving_level.h"

using namespace kb;
using namespace kb::test;

namespace {

struct ParkingView : DrivingLevel {
  GameObject* cam = nullptr;
  CameraFollowScript* follow = nullptr;
  float biggestStep = 0.0f;  // the most the camera moved in one frame

  void begin() {
    start(1);
    cam = content->findPath("Missions/Driving/ChaseCamera");
    ASSERT_NE(cam, nullptr);
    follow = cam->getComponent<CameraFollowScript>();
    ASSERT_NE(follow, nullptr);
  }
  void watch(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      const glm::vec3 before = cam->transform().position();
      world.frames(1);
      biggestStep = std::max(biggestStep, glm::distance(before, cam->transform().position()));
    }
  }
  float pitchDown() { return -cam->transform().forward().y; }  // 1 looking straight down
};

// The bay lies at x = 4.6 from z = 17.6 to 24.4; the car waits far down the street.
TEST_F(ParkingView, RisesWhenSlowNearTheBayAndComesBackWhenLeaving) {
  begin();
  placeCar({1.5f, 0.9f, -20.0f}, 0.0f);
  watch(2.0);
  EXPECT_EQ(follow->parkingShare(), 0.0f) << "far from the bay";
  const float chaseHeight = cam->transform().position().y;
  const float chasePitch = pitchDown();

  placeCar({4.6f, 0.9f, 13.0f}, 0.0f);  // standing just short of the bay
  watch(0.3);
  EXPECT_GT(follow->parkingShare(), 0.0f);
  EXPECT_LT(follow->parkingShare(), 0.5f) << "eases in, no jump";
  biggestStep = 0.0f;
  watch(2.0);
  EXPECT_EQ(follow->parkingShare(), 1.0f);
  EXPECT_GT(cam->transform().position().y, chaseHeight + 4.0f);
  EXPECT_GT(pitchDown(), chasePitch + 0.3f) << "looks down on the car and the bay";
  EXPECT_LT(biggestStep, 0.5f) << "metres in one frame: it glides";

  // Driving off at speed: back behind the car.
  input().injectAxis("Vertical", 1.0f);
  watch(1.0);
  input().injectAxis("Vertical", 0.0f);
  ASSERT_GT(car->speed(), 2.5f);
  watch(1.0);
  EXPECT_EQ(follow->parkingShare(), 0.0f);
}

}  // namespace
