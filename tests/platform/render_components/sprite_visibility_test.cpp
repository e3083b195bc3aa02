// SpriteRenderer::isVisible: seen by any active, enabled camera whose frustum and culling mask
// take it in; worked out from the cameras alone, so it holds headless.
#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "support/world.h"

namespace kb {
namespace {

// One camera at the origin looking along +Z (60 degrees, far plane 100) and one sprite.
std::string scene(const std::string& sprite, const std::string& camera) {
  // Both arguments are spliced in as bare JSON members after the name and a comma, so each must
  // hold at least one member and no outer braces. That is why the "no camera" case passes an empty
  // component list instead of an empty string.
  return R"({"objects": [
    {"name": "Cam", )" +
         camera + R"(},
    {"name": "Shot", )" +
         sprite + R"(}]})";
}

// With a 60 degree view, the half-extent at depth 10 is 10 * tan(30°), about 5.8, along the axis
// the angle spans. The sprites meant to be missed sit well past that, so small changes in sprite
// size do not flip them.
TEST(SpriteVisibility, FollowsTheCamerasFrusta) {
  const std::string cam = R"("components": [{"type": "Camera", "farClip": 100}])";
  const std::string shot = R"("components": [{"type": "SpriteRenderer", "sprite": "laser"}])";
  struct Case {
    const char* what;
    std::string sprite;
    std::string camera;
    bool visible;
  } cases[] = {
      {"in front", R"("position": [0, 0, 10], )" + shot, cam, true},
      {"behind", R"("position": [0, 0, -10], )" + shot, cam, false},
      {"far to the side", R"("position": [50, 0, 10], )" + shot, cam, false},
      {"above the view", R"("position": [0, 30, 10], )" + shot, cam, false},
      {"beyond the far plane", R"("position": [0, 0, 150], )" + shot, cam, false},
      {"straddling the edge", R"("position": [6.2, 0, 10], "scale": [2, 2, 1], )" + shot, cam,
       true},
      {"edge-on but inside", R"("position": [0, 0, 10], "rotation": [0, 90, 0], )" + shot, cam,
       true},
      {"no camera", R"("position": [0, 0, 10], )" + shot, R"("components": [])", false},
      {"camera disabled", R"("position": [0, 0, 10], )" + shot,
       R"("components": [{"type": "Camera", "enabled": false}])", false},
      {"camera object inactive", R"("position": [0, 0, 10], )" + shot,
       R"("active": false, "components": [{"type": "Camera"}])", false},
      {"camera turned away", R"("position": [0, 0, 10], )" + shot,
       R"("rotation": [0, 180, 0], "components": [{"type": "Camera"}])", false},
      {"layer culled",
       R"("position": [0, 0, 10], "components": [{"type": "SpriteRenderer", "sprite": "laser", "layer": 4}])",
       R"("components": [{"type": "Camera", "cullingMask": 1}])", false},
      {"no sprite shown", R"("position": [0, 0, 10], "components": [{"type": "SpriteRenderer"}])",
       cam, false},
      {"renderer disabled",
       R"("position": [0, 0, 10], "components": [{"type": "SpriteRenderer", "sprite": "laser", "enabled": false}])",
       cam, false},
  };
  // Each case gets its own world, so no camera or sprite carries over into the next one.
  for (const Case& c : cases) {
    test::World w;
    w.addScene("S", scene(c.sprite, c.camera));
    ASSERT_TRUE(w.loadScene("S")) << c.what;
    w.frames(1);
    auto* sprite = w.component<SpriteRenderer>("Shot");
    // A failed ASSERT leaves the whole test and skips the remaining cases, while the EXPECT below
    // lets the loop go on.
    ASSERT_TRUE(sprite) << c.what;
    EXPECT_EQ(sprite->isVisible(), c.visible) << c.what;
  }
}

// No frame runs between the moves and the questions, so the answer has to follow the current
// transforms rather than a result stored by the last frame.
TEST(SpriteVisibility, AShotFlyingOutOfViewStopsBeingVisible) {
  test::World w;
  w.addScene("S", R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Side Cam", "position": [100, 0, 0], "components": [{"type": "Camera", "viewportRect": [0, 0, 0.2, 0.2]}]},
    {"name": "Shot", "position": [0, 0, 10], "components": [{"type": "SpriteRenderer", "sprite": "laser"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  auto* sprite = w.component<SpriteRenderer>("Shot");
  EXPECT_TRUE(sprite->isVisible());
  // At height 20 and depth 10 the shot is about 63 degrees above the first camera's axis, and
  // still 100 units to the side of the second camera.
  sprite->transform().setLocalPosition({0, 20, 10});
  EXPECT_FALSE(sprite->isVisible());
  // The second camera, in its small corner, still sees a shot in front of it.
  sprite->transform().setLocalPosition({100, 0, 10});
  // The shot is now 10 units straight ahead of Side Cam but about 84 degrees off the first
  // camera's axis, so only the second camera can make this true.
  EXPECT_TRUE(sprite->isVisible());
}

}  // namespace
}  // namespace kb
