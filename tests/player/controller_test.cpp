// The on-foot character on the real mover: jumping, diagonal speed, sliding down "Wall"
// surfaces, and the heal effect at most once per 1.9 s.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "player/controller.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

const char* kCourse = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Cliff", "tag": "Wall", "position": [0, 5, 10], "components": [{"type": "BoxCollider", "size": [20, 10, 1]}]},
  {"name": "Step3", "tag": "Wall", "position": [-10, 0.1, 0], "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]},
  {"name": "Glow", "id": "glow", "active": false, "position": [0, 0.5, 0]},
  {"name": "Hero", "position": [0, 0.02, 0], "components": [
     {"type": "CharacterController", "slopeLimit": 45}, {"type": "Controller", "healFX": "glow"}],
   "children": [{"name": "FXPos", "position": [0, 1, 0]}]}
]})";

struct Course : ::testing::Test {
  World world;
  Input* input = nullptr;
  GameObject* hero = nullptr;
  void SetUp() override {
    world.addScene("Course", kCourse);
    ASSERT_TRUE(world.loadScene("Course"));
    input = &world.engine().service<Input>();
    hero = world.find("Hero");
    world.frames(10);  // settle on the floor
  }
  glm::vec3 pos() const { return hero->transform().position(); }
};

TEST_F(Course, AJumpRisesOnePointSixAndLastsPointEightSeconds) {
  const float start = pos().y;
  input->injectKey(KeyCode::Space, true);
  world.frames(2);
  input->injectKey(KeyCode::Space, false);
  auto* mover = hero->getComponent<CharacterController>();
  float peak = start;
  int airborne = 2;
  for (int i = 0; i < 120 && !mover->isGrounded(); ++i, ++airborne) {
    world.frames(1);
    peak = std::max(peak, pos().y);
  }
  EXPECT_NEAR(peak - start, 1.6f, 0.1f);
  EXPECT_NEAR(airborne / 60.0f, 0.8f, 3 / 60.0f);  // within the frame discretisation
}

TEST_F(Course, DiagonalInputGivesTheSameSpeedAndFacesTheWay) {
  input->injectAxis("Horizontal", -1.0f);
  input->injectAxis("Vertical", -1.0f);
  const glm::vec3 a = pos();
  world.seconds(1.0);
  const glm::vec3 d = pos() - a;
  EXPECT_NEAR(glm::length(glm::vec2(d.x, d.z)), 6.0f, 0.2f);
  EXPECT_NEAR(d.x, d.z, 0.05f);
  const glm::vec3 f = hero->transform().forward();
  EXPECT_NEAR(f.x, -0.7071f, 0.01f);
  EXPECT_NEAR(f.z, -0.7071f, 0.01f);
}

TEST_F(Course, AVerticalWallAddsAConstantSlideThatOutlastsTheContact) {
  auto* c = hero->getComponent<Controller>();
  input->injectAxis("Vertical", 1.0f);
  world.seconds(2.0);  // reaches the cliff
  EXPECT_NEAR(c->hitNormal.z, -1.0f, 0.01f);
  EXPECT_TRUE(c->isOnSlope);
  input->clearAxis("Vertical");
  input->injectAxis("Vertical", -1.0f);
  world.seconds(0.5);  // walked away; the stored normal stays
  EXPECT_TRUE(c->isOnSlope);
  EXPECT_NEAR(c->hitNormal.z, -1.0f, 0.01f);
}

TEST_F(Course, StepThreeHealsOncePerOnePointNineSeconds) {
  auto* c = hero->getComponent<Controller>();
  input->injectAxis("Horizontal", -1.0f);
  world.seconds(1.7);  // onto Step3
  input->clearAxis("Horizontal");
  ASSERT_TRUE(c->fx);
  Ref<GameObject> first = c->fx;
  EXPECT_EQ(first->parent(), hero->findChild("FXPos"));
  world.seconds(1.0);  // standing on it touches it every frame: still the one effect
  EXPECT_TRUE(c->isHealing);
  EXPECT_EQ(c->fx.get(), first.get());
  world.seconds(1.0);  // 1.9 s after the first touch it ends, and the next touch starts anew
  EXPECT_FALSE(first.exists());
  EXPECT_TRUE(c->isHealing);
  EXPECT_NE(c->fx.get(), nullptr);
}

}  // namespace
