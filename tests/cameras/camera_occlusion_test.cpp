// Follow cameras come in front of a wall that stands between them and their target, and go
// back out once the way is clear; the target's own body never counts as in the way.
#include <gtest/gtest.h>

#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// A target at the origin with a body of its own, a camera 10 behind it (no damping), and
// optionally a wall halfway between.
std::string scene(const std::string& type, bool wall) {
  std::string s = R"({"objects": [
    {"name": "Target", "id": "target", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 4]}]},
    {"name": "Cam", "position": [0, 2, -10], "components": [
      {"type": ")" +
                  type + R"(", "target": "target", "distance": 10, "height": 1}]})";
  if (wall)
    s += R"(,
    {"name": "Wall", "position": [0, 2, -5], "scale": [6, 6, 0.4], "components": [
      {"type": "BoxCollider"}]})";
  return s + "]}";
}

class CameraOcclusion : public ::testing::TestWithParam<const char*> {};

TEST_P(CameraOcclusion, ComesInFrontOfAWallAndNotForItsOwnTarget) {
  World clear;
  clear.addScene("S", scene(GetParam(), false));
  ASSERT_TRUE(clear.loadScene("S"));
  clear.frames(2);
  EXPECT_NEAR(clear.find("Cam")->transform().position().z, -10.0f, 1e-3);

  World blocked;
  blocked.addScene("S", scene(GetParam(), true));
  ASSERT_TRUE(blocked.loadScene("S"));
  blocked.frames(2);
  const glm::vec3 cam = blocked.find("Cam")->transform().position();
  EXPECT_GT(cam.z, -4.8f) << "still behind the wall's front face";
  EXPECT_LT(cam.z, -1.0f) << "came in further than the wall asks";

  blocked.find("Wall")->setActive(false);
  blocked.frames(2);
  EXPECT_NEAR(blocked.find("Cam")->transform().position().z, -10.0f, 1e-3) << "back out";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, CameraOcclusion,
                         ::testing::Values("CameraFollowScript", "SmoothFollowCamera"));

}  // namespace
