// Pinning an object to an anchor, and its turns by the anchor's yaw as its body is shown and
// hidden.
#include "cameras/update_position.h"

#include <gtest/gtest.h>

#include "platform/render/skinned_mesh_renderer.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// The rider has a yaw of its own, 5, and the object that lends its rotation has 30, so a turn
// added to the rider can be told from a rotation copied over it. The anchor that gives the
// position is a separate object. bodyShown sets the renderer's enabled flag, not whether the Body
// object is active.
std::string pinScene(bool yRotate, bool bodyShown) {
  return R"({"objects": [
    {"name": "Anchor", "id": "anchor", "position": [3, 1, -2]},
    {"name": "Turner", "id": "turner", "rotation": [0, 30, 0]},
    {"name": "Rider", "rotation": [0, 5, 0], "components": [
      {"type": "UpdatePosition", "Anchor": "anchor", "AnchorRotation": "turner", "IsYRotate": )" +
         std::string(yRotate ? "true" : "false") + R"(}],
     "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "enabled": )" +
         std::string(bodyShown ? "true" : "false") + "}]}]}]}";
}

// Brings the yaw into 0 to 360, so that the same heading compares equal however the Euler angles
// come out.
float yaw(World& w) {
  const float y = w.find("Rider")->transform().eulerAngles().y;
  return y - 360.0f * std::floor(y / 360.0f);
}

TEST(UpdatePosition, WithoutTurningOnlyThePositionIsCopied) {
  World w;
  w.addScene("S", pinScene(false, true));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  w.find("Anchor")->transform().setLocalPosition({7, 0, 7});
  w.frames(1);
  EXPECT_EQ(w.find("Rider")->transform().position(), glm::vec3(7, 0, 7));
  EXPECT_NEAR(yaw(w), 5.0f, 1e-3);
}

// Every change of the body's visibility adds the turner's 30 degrees, hiding included: 5, 35, 65,
// 95. Hiding does not undo the turn made on showing. IsOnce records the last state acted on, true
// after showing and false after hiding.
TEST(UpdatePosition, ShowHideShowTurnsThreeTimesTheSameWay) {
  World w;
  w.addScene("S", pinScene(true, false));
  ASSERT_TRUE(w.loadScene("S"));
  auto* body = w.component<SkinnedMeshRenderer>("Body");
  auto* pin = w.component<UpdatePosition>("Rider");
  w.frames(2);
  EXPECT_NEAR(yaw(w), 5.0f, 1e-3);  // hidden from the start: no turn
  struct Step {
    bool shown;
    float yaw;
    bool once;
  } steps[] = {{true, 35, true}, {false, 65, false}, {true, 95, true}};
  for (const auto& s : steps) {
    body->setEnabled(s.shown);
    w.frames(3);  // one turn per change, however long the body stays
    EXPECT_NEAR(yaw(w), s.yaw, 1e-3) << (s.shown ? "shown" : "hidden");
    EXPECT_EQ(pin->IsOnce, s.once);
  }
  // The turns must leave the rider pinned to its anchor.
  EXPECT_EQ(w.find("Rider")->transform().position(), glm::vec3(3, 1, -2));
}

}  // namespace
