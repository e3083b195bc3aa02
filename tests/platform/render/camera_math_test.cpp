// World/screen conversions in the left-handed convention, and viewport rectangles.
#include "platform/render/camera_math.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace kb {
namespace {

constexpr glm::ivec2 kScreen{1280, 720};

// A default camera sits at the origin and looks along +Z, so a point straight ahead lands at 640,
// 360, half the screen size. The third result is the distance in front of the camera, in world
// units.
TEST(CameraMath, WorldAxesLandOnScreenLeftHanded) {
  RenderCamera camera;
  auto centre = worldToScreen(camera, kScreen, {0, 0, 10});
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 640, 0.5f);
  EXPECT_NEAR(centre->y, 360, 0.5f);
  EXPECT_NEAR(centre->z, 10, 1e-4f);
  EXPECT_GT(worldToScreen(camera, kScreen, {1, 0, 10})->x, 640);
  EXPECT_LT(worldToScreen(camera, kScreen, {0, 1, 10})->y, 360) << "+Y is up, overlay y is down";
  EXPECT_FALSE(worldToScreen(camera, kScreen, {0, 0, -1})) << "behind the camera";
}

TEST(CameraMath, ViewMatrixIsInverseOfCameraPlacement) {
  glm::quat rotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, 0.1f)));
  glm::vec3 position(3, 2, -4);
  glm::mat4 view = viewMatrix(position, rotation);
  // A point five units ahead must end up at (0, 0, 5) in view space: depth is positive forwards,
  // unlike the usual OpenGL view.
  glm::vec3 ahead = position + rotation * glm::vec3(0, 0, 5);
  glm::vec4 eye = view * glm::vec4(ahead, 1);
  EXPECT_NEAR(eye.x, 0, 1e-4f);
  EXPECT_NEAR(eye.y, 0, 1e-4f);
  EXPECT_NEAR(eye.z, 5, 1e-4f);
}

TEST(CameraMath, ScreenRayGoesBackThroughTheSamePixel) {
  RenderCamera camera;
  camera.position = {1, 5, -8};
  camera.rotation = glm::angleAxis(0.4f, glm::vec3(1, 0, 0));
  // The right half of the screen, x from 640 to 1280, so that a forgotten viewport offset would
  // show. The three pixels lie inside it, the last at its centre.
  camera.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  for (glm::vec2 pixel : {glm::vec2(700, 100), glm::vec2(1200, 600), glm::vec2(960, 360)}) {
    Ray ray = screenPointToRay(camera, kScreen, pixel);
    // Any distance along the ray maps to the same pixel; 20 is just one choice.
    auto back = worldToScreen(camera, kScreen, ray.origin + ray.direction * 20.0f);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, pixel.x, 0.05f);
    EXPECT_NEAR(back->y, pixel.y, 0.05f);
  }
}

TEST(CameraMath, ViewportRectIsBottomLeftNormalisedAndClamped) {
  RenderCamera camera;
  camera.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  EXPECT_EQ(viewportPixels(camera, kScreen), glm::ivec4(960, 540, 320, 180));
  // The part outside the screen is cut off, not shifted in: x from 0.9 to 1.4 keeps 0.1 * 1280 =
  // 128 pixels, and y from -0.5 to 0.5 keeps 360.
  camera.viewport = {0.9f, -0.5f, 0.5f, 1.0f};
  EXPECT_EQ(viewportPixels(camera, kScreen), glm::ivec4(1152, 0, 128, 360));
}

TEST(CameraMath, OrthographicSizeIsHalfTheViewHeight) {
  RenderCamera camera;
  camera.projection = Projection::Orthographic;
  // The view is 20 units high over 720 pixels, or 36 pixels a unit, so y = 10 lands on the top
  // edge and -10 on the bottom one, whatever the depth.
  camera.orthographicSize = 10;
  EXPECT_NEAR(worldToScreen(camera, kScreen, {0, 10, 5})->y, 0, 0.5f);
  EXPECT_NEAR(worldToScreen(camera, kScreen, {0, -10, 5})->y, 720, 0.5f);
}

}  // namespace
}  // namespace kb
