// The orbit camera: drags recognised from the interface stream, the time-out after a long
// release, the pitch limits, idle circling and the second finger.
#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "cameras/rg_rotate_around.h"
#include "platform/input/input.h"
#include "platform/services/app_services.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// A world holding one target and one orbit camera 6 units from it, plus helpers that feed pointer
// input and step frames. With the default rotationSpeed of 0 the yaw changes only under a drag, so
// tests can compare angles exactly.
struct Orbit {
  World w;
  RG_RotateAround* cam = nullptr;

  explicit Orbit(float rotationSpeed = 0.0f) {
    connectGameInput(w.engine());
    w.addScene("S", R"({"objects": [
      {"name": "Target", "id": "t", "position": [0, 1, 0]},
      {"name": "Cam", "rotation": [10, 30, 0], "components": [
        {"type": "RG_RotateAround", "target": "t", "distance": 6, "rotationSpeed": )" +
                        std::to_string(rotationSpeed) + "}]}]}");
    // ASSERT_ macros return from the function and cannot be used in a constructor, so a failed
    // load is recorded here and construction goes on.
    EXPECT_TRUE(w.loadScene("S"));
    w.frames(1);
    cam = w.component<RG_RotateAround>("Cam");
  }
  Input& input() { return w.engine().service<Input>(); }
  // Presses at from, moves to `to` in steps, releases there.
  void drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
    input().injectPointer(from, 0, true);
    w.frames(1);
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the division from truncating to 0. With 5 steps the fractions are 0.2 to
      // 1.0, so the last move already reaches `to` and the release adds no motion.
      input().injectPointer(from + (to - from) * (float(i) / steps));
      w.frames(1);
    }
    input().injectPointer(to, 0, false);
    w.frames(1);
  }
  float distanceToTarget() {
    return glm::length(w.find("Cam")->transform().position() -
                       w.find("Target")->transform().position());
  }
};

// One turn of 360 is added or taken off before clamping: -370 becomes -10. The last case has
// limits wide enough to show that it happens once: -730 gives -370, not -10.
TEST(OrbitCamera, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expected;
  } cases[] = {{-370, -20, 80, -10}, {370, -20, 80, 10}, {-30, -20, 80, -20},
               {100, -20, 80, 80},   {45, -20, 80, 45},  {-730, -400, 400, -370}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(RG_RotateAround::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

// The scene's rotation [10, 30, 0] supplies both angles: yaw x from its second number, pitch y
// from its first.
TEST(OrbitCamera, StartsFromItsOwnAnglesOnTheSphere) {
  Orbit o;
  EXPECT_NEAR(o.cam->x, 30.0f, 1e-3);
  EXPECT_NEAR(o.cam->y, 10.0f, 1e-3);
  EXPECT_NEAR(o.distanceToTarget(), 6.0f, 1e-4);
  // Looking at the target: its forward axis points from the camera to the target.
  const Transform& t = o.w.find("Cam")->transform();
  const glm::vec3 toTarget =
      glm::normalize(o.w.find("Target")->transform().position() - t.position());
  EXPECT_NEAR(glm::dot(t.forward(), toTarget), 1.0f, 1e-4);
}

TEST(OrbitCamera, DiagonalReleaseEndsAtTheFirstTickButAShortOneAtOnce) {
  {
    Orbit o;
    o.drag({100, 100}, {110, 110});
    EXPECT_TRUE(o.cam->isDrag) << "10 x 10: the drag lives until a tick";
    o.w.frames(2);  // past the first 0.02 s tick, which finds 1/60 s > 0.01 s counted
    EXPECT_FALSE(o.cam->isDrag);
  }
  {
    Orbit o;
    o.drag({100, 100}, {150, 100});
    EXPECT_FALSE(o.cam->isDrag) << "50 x 0 ends at the release";
  }
}

TEST(OrbitCamera, DraggingRightTurnsTheYawAndPitchStaysInItsLimits) {
  Orbit o;
  const float x0 = o.cam->x;
  o.drag({100, 300}, {400, 300});
  EXPECT_GT(o.cam->x, x0 + 5.0f);
  // Each drag moves 2000 vertically in 20 steps of 100, once each way, to push the pitch against
  // both limits.
  for (float dy : {-2000.0f, 2000.0f}) {
    o.drag({300, 300}, {310, 300 + dy}, 20);
    EXPECT_GE(o.cam->y, -20.0f);
    EXPECT_LE(o.cam->y, 80.0f);
  }
  EXPECT_NEAR(o.distanceToTarget(), 6.0f, 1e-3);
}

TEST(OrbitCamera, IdleCirclesOnlyWithARotationSpeedAndFollowsAMovingTarget) {
  Orbit still(0.0f);
  const float x0 = still.cam->x;
  // The target jumps about 7.07 units sideways, so a distance still at 6 means the camera moved
  // along with it.
  still.w.find("Target")->transform().setPosition({5, 1, 5});
  still.w.frames(30);
  EXPECT_FLOAT_EQ(still.cam->x, x0);
  EXPECT_NEAR(still.distanceToTarget(), 6.0f, 1e-3);

  Orbit circling(1.0f);
  const float c0 = circling.cam->x;
  circling.w.seconds(1.0);
  // Here that is 5 degrees after one second.
  EXPECT_NEAR(circling.cam->x - c0, 1.0f * 250.0f * 0.02f, 0.2f);  // rate x xSpeed x 0.02 per s
}

TEST(OrbitCamera, ASecondFingerCancelsTheDragOnAPhone) {
  Orbit o;
  o.w.engine().service<AppServices>().setPlatform(RuntimePlatform::Android);
  o.input().injectTouch(0, {100, 100}, TouchPhase::Began);
  o.w.frames(1);
  o.input().injectTouch(0, {140, 100}, TouchPhase::Moved);
  o.w.frames(1);
  // Without a drag under way at this point, the checks after the second touch would prove nothing.
  ASSERT_TRUE(o.cam->isDrag);
  const float x = o.cam->x;
  o.input().injectTouch(1, {300, 300}, TouchPhase::Began);
  o.w.frames(1);
  EXPECT_FALSE(o.cam->isDrag);
  EXPECT_NEAR(o.cam->x, x, 1e-3) << "no turn once the second finger is down";
}

}  // namespace

namespace {

TEST(OrbitCamera, TheItemStoreCameraCirclesAndTurnsUnderADrag) {
  World w;
  connectGameInput(w.engine());
  ASSERT_TRUE(w.loadAssetScene("ItemStore"));
  w.frames(1);
  auto* cam = w.component<RG_RotateAround>("Camera");
  ASSERT_NE(cam, nullptr);
  const float x0 = cam->x;
  w.seconds(1.0);
  const float idle = cam->x - x0;
  EXPECT_GT(idle, 1.0f) << "circles by itself";
  auto& input = w.engine().service<Input>();
  const float x1 = cam->x;
  input.injectPointer({300, 250}, 0, true);
  w.frames(1);
  // Press, ten moves of 30 and release take 12 frames, about 0.2 s at 60 frames a second. Circling
  // alone adds only about a fifth of `idle` in that time, so the drag must supply the rest.
  for (int i = 1; i <= 10; ++i) {
    input.injectPointer({300.0f + 30.0f * i, 250});
    w.frames(1);
  }
  input.injectPointer({600, 250}, 0, false);
  w.frames(1);
  EXPECT_GT(cam->x - x1, idle)
      << "a drag across the room turns it further than a second of circling";
}

}  // namespace
