// Camera cycling: one camera of the list active, the C key or a button moving to the next.
#include <gtest/gtest.h>

#include "cameras/camera_index_change.h"
#include "platform/input/input.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// The three-press test compares this with a whole log entry, so it has to match the component's
// text character for character.
const char* kPressed = "C button has been pressed. Switching to the next camera";

// Builds cameras Cam0, Cam1 and so on with ids c0, c1, and a Switcher that lists the ids in the
// same order. Each camera object ends in a comma because the Switcher object follows it, while the
// ids take one only between them. The stored index is 2 so that a first frame ending at 0 has to
// have reset it.
std::string cyclingScene(int cameras) {
  std::string objects, ids;
  for (int i = 0; i < cameras; ++i) {
    objects += R"({"name": "Cam)" + std::to_string(i) + R"(", "id": "c)" + std::to_string(i) +
               R"(", "components": [{"type": "Camera"}]},)";
    ids += std::string(i ? "," : "") + "\"c" + std::to_string(i) + "\"";
  }
  return R"({"objects": [)" + objects + R"({"name": "Switcher", "components": [
    {"type": "CameraIndexChange", "currentCameraIndex": 2, "cameras": [)" +
         ids + "]}]}]}";
}

// Entry i is Cam i, so the result compares directly with a list written in camera order.
std::vector<bool> activeCameras(World& w, int n) {
  std::vector<bool> out;
  for (int i = 0; i < n; ++i) out.push_back(w.findAny("Cam" + std::to_string(i))->activeSelf());
  return out;
}

TEST(CameraCycling, FirstFrameLeavesOnlyTheFirstCameraOn) {
  World w;
  w.addScene("S", cyclingScene(3));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  EXPECT_EQ(w.component<CameraIndexChange>("Switcher")->currentCameraIndex, 0);
  EXPECT_EQ(activeCameras(w, 3), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(w.log().count("Camera with name: Cam0, is now enabled"), 1);
}

TEST(CameraCycling, PressingCThreeTimesGoesOneTwoZero) {
  World w;
  w.addScene("S", cyclingScene(3));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  auto& input = w.engine().service<Input>();
  auto* sw = w.component<CameraIndexChange>("Switcher");
  const int expected[] = {1, 2, 0};
  for (int index : expected) {
    // Each round is one press and one release with a frame after each, and moves the index one
    // step: 0 to 1, 1 to 2, then 2 back to 0.
    input.injectKey(KeyCode::C, true);
    w.frames(1);
    input.injectKey(KeyCode::C, false);
    w.frames(1);  // holding the key does not cycle again
    EXPECT_EQ(sw->currentCameraIndex, index);
    std::vector<bool> on(3, false);
    on[index] = true;
    EXPECT_EQ(activeCameras(w, 3), on) << "index " << index;
  }
  EXPECT_EQ(w.log().count(kPressed), 3);
  EXPECT_EQ(w.log().count("Camera with name: Cam1, is now enabled"), 1);
  // Cam0 is announced by the first frame and again when the index wraps from 2.
  EXPECT_EQ(w.log().count("Camera with name: Cam0, is now enabled"), 2);
  const auto& entries = w.log().entries();
  // Guards the subtraction below, which would wrap round on an unsigned size smaller than 2.
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2].text, kPressed);  // the press comes before the new name
  EXPECT_EQ(entries.back().text, "Camera with name: Cam0, is now enabled");
}

TEST(CameraCycling, OneCameraIsSwitchedOffAndOnAgainWithBothLines) {
  World w;
  w.addScene("S", cyclingScene(1));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  // Calls the operation directly, without the key. The index after 0 wraps back to 0, so Cam0 is
  // announced a second time after the first frame's line.
  w.component<CameraIndexChange>("Switcher")->changeCamera();
  EXPECT_EQ(w.log().count(kPressed), 1);
  EXPECT_EQ(w.log().count("Camera with name: Cam0, is now enabled"), 2);
  EXPECT_TRUE(w.findAny("Cam0")->activeSelf());
  EXPECT_EQ(w.component<CameraIndexChange>("Switcher")->currentCameraIndex, 0);
}

TEST(CameraCycling, AnEmptyListDoesNothing) {
  World w;
  w.addScene("S", cyclingScene(0));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  // Both ways in are tried, the direct call and the key, and neither may write even the press
  // line.
  w.component<CameraIndexChange>("Switcher")->changeCamera();
  w.engine().service<Input>().injectKey(KeyCode::C, true);
  w.frames(1);
  EXPECT_TRUE(w.log().entries().empty());
}

}  // namespace
