// The driving camera stays out of walls, buildings and the car itself while the car backs into
// whatever bounds its street, in every level: from where the car waits, reversing flat out
// towards each of the four points of the compass, checked every frame.
#include <gtest/gtest.h>

#include "cameras/occlusion.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "support/driving_level.h"

using namespace kb;
using namespace kb::test;

namespace {

struct CameraClear : DrivingLevel, ::testing::WithParamInterface<int> {
  // The camera that draws the drive.
  GameObject* activeCamera() {
    GameObject* drive = content->findPath("Missions/Driving");
    for (const char* name : {"ChaseCamera", "HighCamera", "TopRig/TopCamera"})
      if (GameObject* c = drive->findPath(name); c && c->activeInHierarchy()) return c;
    return nullptr;
  }
};

TEST_P(CameraClear, NeverInsideAColliderWhileReversingIntoEveryBoundary) {
  start(GetParam());
  auto& physics = world.engine().service<PhysicsSystem>().world();
  const glm::vec3 from = carPos();
  int frames = 0;
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(yaw);
    placeCar(from, yaw);
    input().injectAxis("Vertical", -1.0f);
    float still = 0.0f;
    for (int i = 0; i < 60 * 12 && still < 1.5f; ++i) {
      world.frames(1);
      still = std::abs(car->speed()) < 0.2f && i > 60 ? still + 1.0f / 60 : 0.0f;
      GameObject* cam = activeCamera();
      ASSERT_NE(cam, nullptr);
      const glm::vec3 at = cam->transform().position();
      const auto inside = physics.overlapping(at, 0.05f);
      ASSERT_TRUE(inside.empty()) << "frame " << i << ": the camera at " << at.x << ", " << at.y
                                  << ", " << at.z << " is inside " << inside.size() << " bodies";
      // Not inside the car nor so close to it that its roof fills the view.
      ASSERT_LE(exitDistance(keepOutOf(carObj), at, {0, 1, 0}, 1.0f), 0.0f)
          << "frame " << i << ": the camera at " << at.x << ", " << at.y << ", " << at.z
          << " is within a metre of the car";
      ++frames;
    }
    input().injectAxis("Vertical", 0.0f);
    world.frames(2);
  }
  EXPECT_GT(frames, 4 * 60) << "the car backed up for a while in each direction";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CameraClear, ::testing::Range(1, 11));

}  // namespace
