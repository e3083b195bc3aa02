// Level 1's bay tells the driver how the car stands: each line shows whether the car is inside it
// (bright and thin) or over it (thick, blinking dark), and a car stopped in the bay but not inside
// gets a short hint of what to do.
#include <gtest/gtest.h>

#include "levelplay/bay_lines.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "support/driving_level.h"

using namespace kb;
using namespace kb::test;

namespace {

float luminance(const Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

struct BayFeedback : DrivingLevel {
  GameObject* bay = nullptr;
  void begin() {
    start(1);
    bay = content->findChild("Bay");
    ASSERT_NE(bay, nullptr);
  }
  MeshRenderer* line(const char* name) {
    return bay->findChild(name)->getComponent<MeshRenderer>();
  }
  float width(const char* name) { return bay->findChild(name)->transform().localScale().x; }
  float depth(const char* name) { return bay->findChild(name)->transform().localScale().z; }
  GameObject* hintPanel() { return world.findAny("ParkingHint"); }
  std::string hint() { return hintPanel()->findChild("Hint")->getComponent<Text>()->text; }
};

// The bay: x = 4.6, z = 17.6 to 24.4, facing +Z, closed by its "End" line at the far end.
TEST_F(BayFeedback, EachLineShowsInOrOutAndAStoppedCarIsToldWhatToDo) {
  begin();
  const Color paint = line("Left")->color;
  const float thin = depth("End");
  placeCar({1.5f, 0.9f, -20.0f}, 0.0f);
  world.frames(2);
  EXPECT_EQ(line("Left")->color, paint) << "far away the lines are plain paint";

  // Standing in the bay, straight, its nose over the end line.
  const float halfCar = car->size.z * 0.5f;
  placeCar({4.6f, 0.9f, 24.4f - halfCar + 0.8f}, 0.0f);
  world.seconds(0.3);
  EXPECT_GT(depth("End"), 2.0f * thin) << "the line the car is over is drawn thick";
  EXPECT_FLOAT_EQ(width("Left"), width("Right")) << "the sides it is inside stay thin";
  std::vector<float> endBrightness;
  for (int i = 0; i < 30; ++i) {
    world.frames(1);
    endBrightness.push_back(luminance(line("End")->color));
  }
  const float sideBright = luminance(line("Left")->color);
  EXPECT_GT(sideBright, 0.85f) << "inside: near white";
  EXPECT_GT(sideBright, *std::max_element(endBrightness.begin(), endBrightness.end()) + 0.3f)
      << "over it reads darker whatever the colour vision";
  EXPECT_LT(*std::min_element(endBrightness.begin(), endBrightness.end()),
            *std::max_element(endBrightness.begin(), endBrightness.end()) - 0.02f)
      << "and blinks";
  world.seconds(0.6);
  ASSERT_TRUE(hintPanel()->activeInHierarchy());
  EXPECT_EQ(hint(), "Move back");

  // Turned across the bay: straighten up.
  placeCar({4.6f, 0.9f, 21.0f}, 30.0f);
  world.seconds(1.2);
  EXPECT_TRUE(hintPanel()->activeInHierarchy());
  EXPECT_EQ(hint(), "Straighten up");

  // Backed in too far, facing out of the bay: its nose is in, its tail over the end line.
  placeCar({4.6f, 0.9f, 24.4f - halfCar + 0.8f}, 180.0f);
  world.seconds(1.2);
  EXPECT_EQ(hint(), "Move forward");

  // Inside: every line bright and thin, no hint; it parks.
  placeCar({4.6f, 0.9f, 21.0f}, 0.0f);
  world.seconds(0.5);
  EXPECT_FALSE(hintPanel()->activeInHierarchy());
  EXPECT_FLOAT_EQ(depth("End"), thin);
  for (const char* side : {"Left", "Right", "End"})
    EXPECT_GT(luminance(line(side)->color), 0.85f) << side;
  world.seconds(1.0);
  EXPECT_EQ(gm->phase(), LevelPhase::Parking);
}

}  // namespace
