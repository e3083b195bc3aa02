// Chase cameras: damped yaw the short way round, damped height, snapping when the blend passes 1.
#include <gtest/gtest.h>

#include "cameras/camera_follow_script.h"
#include "cameras/follow_math.h"
#include "cameras/smooth_follow_camera.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Brings an angle into 0 up to but not including 360. Rounding down rather than towards zero makes
// it work for negative angles too: -10 / 360 rounds down to -1, so -10 becomes 350.
float wrap(float deg) {
  return deg - 360.0f * std::floor(deg / 360.0f);
}

// A factor of 3 between 2 and 6 gives 6, not 14. Angles are blended from a by the shortest signed
// difference and the result is not wrapped: from 350 to 10 the raw -340 becomes +20, so half the
// way is 360 and the whole way 370. From 0 to 190 the difference becomes -170.
TEST(FollowMath, BlendsClampTheirFactorAndAnglesGoTheShortWay) {
  EXPECT_FLOAT_EQ(blendLinear(2, 6, 0.25f), 3);
  EXPECT_FLOAT_EQ(blendLinear(2, 6, 3.0f), 6);
  EXPECT_FLOAT_EQ(blendLinear(2, 6, -1.0f), 2);
  struct Case {
    float a, b, t, expected;
  } cases[] = {
      {350, 10, 0.5f, 360},  // through 0, unwrapped
      {10, 350, 0.5f, 0},   {350, 10, 1.0f, 370},
      {0, 180, 1.0f, 180},                        // exactly opposite turns the positive way
      {0, 190, 1.0f, -170}, {-30, 30, 2.0f, 30},  // clamped
      {720, 5, 1.0f, 725},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(blendAngle(c.a, c.b, c.t), c.expected) << c.a << " -> " << c.b;
}

// A target at the origin turned to targetYaw, and a camera 10 behind it along camYaw.
std::string chaseScene(const std::string& type, float rotationDamping, float heightDamping,
                       float camYaw = 350, float targetYaw = 10) {
  // The camera starts 10 back from the target along its own heading, so it already faces it in
  // plan. At 350 degrees the sine is about -0.174 and the cosine 0.985, which puts it at x 1.74, z
  // -9.85.
  const float r = glm::radians(camYaw);
  return R"({"objects": [
    {"name": "Target", "id": "target", "position": [0, 1, 0], "rotation": [0, )" +
         std::to_string(targetYaw) + R"(, 0]},
    {"name": "Cam", "position": [)" +
         std::to_string(-10 * std::sin(r)) + ", 2, " + std::to_string(-10 * std::cos(r)) +
         R"(], "rotation": [0, )" + std::to_string(camYaw) + R"(, 0], "components": [
      {"type": ")" +
         type + R"(", "target": "target", "distance": 10, "height": 5,
       "rotationDamping": )" +
         std::to_string(rotationDamping) + R"(, "heightDamping": )" +
         std::to_string(heightDamping) + "}]}]}";
}

// The parameter is the component's type name put into the scene, so both follow cameras must meet
// the same expectations.
class ChaseCameras : public ::testing::TestWithParam<const char*> {};

// Half of the 20 degrees from 350 to 10 leads to yaw 0, straight behind the target at z -10. The
// long way round would pass through 180 and put the camera on the other side, at z +10.
TEST_P(ChaseCameras, SwingTheShortWayRoundFrom350To10) {
  World w;  // 1/60 s frames: a damping of 30 blends halfway in one frame
  w.addScene("S", chaseScene(GetParam(), 30, 0));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  const Transform& cam = w.find("Cam")->transform();
  // Adding half a degree before wrapping keeps a yaw just under 360 and one just over 0 close
  // together; otherwise a tiny rounding error could read as 359.99.
  EXPECT_NEAR(wrap(cam.eulerAngles().y + 0.5f), 0.5f, 0.05f);  // 0, not 180
  EXPECT_NEAR(cam.position().x, 0.0f, 1e-3);
  EXPECT_NEAR(cam.position().z, -10.0f, 1e-3);
  EXPECT_NEAR(cam.position().y, 2.0f, 1e-5);  // no height damping: the height stays
  // Each frame halves what is left, so the remaining 10 degrees shrink to about a
  // hundred-thousandth of a degree.
  w.frames(20);
  EXPECT_NEAR(wrap(cam.eulerAngles().y), 10.0f, 0.05f);
}

// The mirror case: the raw difference of +340 has to become -20, so the first frame goes down from
// 10 to 0.
TEST_P(ChaseCameras, SwingTheShortWayRoundFrom10To350) {
  World w;
  w.addScene("S", chaseScene(GetParam(), 30, 0, 10, 350));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  const Transform& cam = w.find("Cam")->transform();
  EXPECT_NEAR(wrap(cam.eulerAngles().y + 0.5f), 0.5f, 0.05f);  // 0, not 180
  EXPECT_NEAR(cam.position().z, -10.0f, 1e-3);
}

// A damping of 100 over 1/60 s gives a factor of 1.67, which has to be held at 1. Unclamped, the
// height would overshoot from 2 past 6 to about 8.7, and the yaw would pass 10 and reach about 23.
TEST_P(ChaseCameras, ABlendFactorAboveOneSnapsInOneFrame) {
  World w;
  w.addScene("S", chaseScene(GetParam(), 100, 100));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  const Transform& cam = w.find("Cam")->transform();
  EXPECT_NEAR(cam.position().y, 6.0f, 1e-5);
  EXPECT_NEAR(wrap(cam.eulerAngles().y), 10.0f, 0.05f);
  // The point 10 back from the target along its yaw of 10 degrees, about x -1.74, z -9.85. Only x
  // and z are compared with it, since the height is checked on its own.
  const glm::vec3 behind =
      glm::vec3(0, 1, 0) -
      glm::vec3(std::sin(glm::radians(10.0f)), 0, std::cos(glm::radians(10.0f))) * 10.0f;
  EXPECT_NEAR(cam.position().x, behind.x, 1e-3);
  EXPECT_NEAR(cam.position().z, behind.z, 1e-3);
}

// Zero damping freezes the yaw at 350 and the height at 2, but the distance is not damped: the
// camera still moves across the ground with the target, to about x 6.74, z -4.85.
TEST_P(ChaseCameras, WithZeroDampingKeepHeadingAndHeightWhileTheTargetMoves) {
  World w;
  w.addScene("S", chaseScene(GetParam(), 0, 0));
  ASSERT_TRUE(w.loadScene("S"));
  w.find("Target")->transform().setLocalPosition({5, 3, 5});
  w.frames(3);
  const Transform& cam = w.find("Cam")->transform();
  const float r = glm::radians(350.0f);
  EXPECT_NEAR(cam.position().x, 5 - std::sin(r) * 10, 1e-3);
  EXPECT_NEAR(cam.position().z, 5 - std::cos(r) * 10, 1e-3);
  EXPECT_NEAR(cam.position().y, 2.0f, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ChaseCameras,
                         ::testing::Values("CameraFollowScript", "SmoothFollowCamera"));

// With no height the camera ends level with the target and 10 behind it, so the upward tilt can
// come only from changeAngle raising the point looked at by 10.
TEST(CameraFollowScriptLook, LooksAtThePointAboveTheTarget) {
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "Target", "id": "target"},
    {"name": "Cam", "components": [{"type": "CameraFollowScript", "target": "target", "distance": 10,
      "height": 0, "heightDamping": 100, "changeAngle": 10}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  const glm::vec3 f = w.find("Cam")->transform().forward();
  EXPECT_NEAR(f.y, std::sqrt(0.5f), 1e-3);  // 10 up over 10 across: 45 degrees
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-3);
}

// The camera is given the walker but must end 10 behind the bike, at z 50 - 10 = 40; behind the
// walker it would be at z -10. The target field itself is replaced, not just the position used.
TEST(CameraFollowScriptLook, FindBikeTargetTakesTheBikeOnTheFirstFrame) {
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "Walker", "id": "walker", "position": [100, 0, 0]},
    {"name": "Bike", "id": "bike", "position": [0, 0, 50]},
    {"name": "Cam", "components": [{"type": "CameraFollowScript", "target": "walker", "distance": 10,
      "findBikeTarget": true, "bikeObject": "bike"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  EXPECT_NEAR(w.find("Cam")->transform().position().z, 40.0f, 1e-3);
  EXPECT_EQ(w.component<CameraFollowScript>("Cam")->target.get(), w.find("Bike"));
}

// Exact equality is meant here: a camera without a target must not have its position changed at
// all, by either kind.
TEST(ChaseCameraTargets, WithoutATargetTheCameraStaysPut) {
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "A", "position": [1, 2, 3], "components": [{"type": "CameraFollowScript"}]},
    {"name": "B", "position": [4, 5, 6], "components": [{"type": "SmoothFollowCamera"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(3);
  EXPECT_EQ(w.find("A")->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(w.find("B")->transform().position(), glm::vec3(4, 5, 6));
}

}  // namespace
