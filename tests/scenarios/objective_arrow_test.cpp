// The arrow towards the objective: it shows only while the objective is off the screen, turned
// the way to go, with the distance; in level 1 it points to the car on foot, then to the bay.
#include "player/objective_arrow.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/driving_level.h"

using namespace kb;
using namespace kb::test;

namespace {

TEST(ObjectiveArrowProjection, TellsOnScreenFromOffAndWhichWay) {
  const glm::vec3 eye(0, 0, 0), fwd(0, 0, 1), up(0, 1, 0);
  struct Case {
    const char* what;
    glm::vec3 point;
    bool visible;
    float sideSign;  // of the screen position across: + right
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, true, 0},
      {"far to the right", {30, 0, 10}, false, 1},
      {"far to the left", {-30, 0, 10}, false, -1},
      {"behind, to the right", {3, 0, -10}, false, 1},
  };
  for (const Case& c : cases) {
    const auto s = ObjectiveArrow::project(c.point, eye, fwd, up, 60.0f, 16.0f / 9.0f);
    EXPECT_EQ(s.visible(), c.visible) << c.what;
    if (c.sideSign != 0) EXPECT_GT(s.at.x * c.sideSign, 0.0f) << c.what;
  }
}

struct Arrow : DrivingLevel {
  GameObject* arrow() { return world.findAny("ObjectiveArrow")->findChild("Arrow"); }
};

TEST_F(Arrow, PointsToTheBayWhenItIsOutOfSightAndHidesWhenItIsInView) {
  start(1);
  placeCar({1.5f, 0.9f, 0.0f}, 180.0f);  // facing away from the bay at z = 21
  world.seconds(3.0);                    // the chase camera swings round behind
  ASSERT_TRUE(arrow()->activeInHierarchy());
  const float turn = arrow()->getComponent<Image>()->rotation;
  EXPECT_GT(std::abs(turn), 120.0f) << "points down the screen, behind the car: " << turn;
  const std::string far = arrow()->findChild("Distance")->getComponent<Text>()->text;
  EXPECT_EQ(far, "21 m");

  placeCar({1.5f, 0.9f, 0.0f}, 0.0f);  // facing it
  world.seconds(3.0);
  EXPECT_FALSE(arrow()->activeInHierarchy());
}

}  // namespace
