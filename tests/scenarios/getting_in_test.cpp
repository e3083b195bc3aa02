// Getting into the car in the real gameplay scene, headless: the character who walks into the
// car-entry zone stops, turns side-on to the car and plays its getting-in state as the screen
// fades, then leaves play for the driving mission. Levels with the door on either side of the car.
#include <gtest/gtest.h>

#include "levelplay/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "player/controller.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct GettingIn : ::testing::TestWithParam<int> {};

TEST_P(GettingIn, StopsTurnsSideOnToTheCarAndPlaysTheStateUntilTheMissionSwitches) {
  World world;
  gameManager* gm = startLevel(world, GetParam());
  ASSERT_NE(gm, nullptr);
  GameObject* content = gm->AllLevelsData[GetParam() - 1].Levels.get();
  GameObject* player = content->findPath("Missions/OnFoot/Player");
  GameObject* entry = content->findPath("Missions/OnFoot/CarEntry");
  GameObject* car = content->findPath("Missions/OnFoot/ParkedCar");
  ASSERT_TRUE(player && entry && car);
  auto* control = player->getComponent<Controller>();
  auto* anim = player->getComponent<Animator>();
  ASSERT_TRUE(control && anim);

  // From 2.5 m behind the zone (the car stands beside it, not in the way), walking into it.
  const glm::vec3 zone = entry->transform().position();
  player->transform().setPosition(zone + glm::vec3(0.0f, 0.1f, -2.5f));
  world.seconds(0.5);
  ASSERT_TRUE(control->enabled()) << "the zone was entered before the walk";
  Input& input = world.engine().service<Input>();
  input.injectAxis("Vertical", 1.0f);
  for (int i = 0; i < 120 && control->enabled(); ++i) world.frames(1);
  ASSERT_FALSE(control->enabled()) << "the walk into the zone did not stop the walking control";
  EXPECT_TRUE(anim->GetBool("Walk") || anim->GetBool("Run")) << "the gait was not moving";

  const glm::vec3 stoppedAt = player->transform().position();
  glm::vec3 toCar = car->transform().position() - stoppedAt;
  toCar.y = 0.0f;
  glm::vec3 left = -player->transform().right();
  left.y = 0.0f;
  EXPECT_GT(glm::dot(glm::normalize(left), glm::normalize(toCar)), 0.99f)
      << "the car is not on the character's left, as the getting-in clip steps";

  // The gait's state ends as the stopped character's speed dies away and getting in follows at
  // once: no slower gait comes between, though the gait's parameters may still be set.
  const std::string gait = anim->currentState();
  float enteredAfter = -1.0f;
  for (int i = 0; i < 30 && enteredAfter < 0.0f; ++i) {
    world.frames(1);
    const std::string now = anim->currentState();
    if (now == "GetIn") enteredAfter = i / 60.0f;
    EXPECT_TRUE(now == gait || now.empty() || now == "GetIn")
        << "went from " << gait << " to " << now;
  }
  EXPECT_GE(enteredAfter, 0.0f) << "still in '" << anim->currentState() << "' after 0.5 s";
  EXPECT_EQ(anim->playingClip() ? anim->playingClip()->name : std::string(), "GetIn");
  EXPECT_LT(glm::distance(player->transform().position(), stoppedAt), 0.05f)
      << "the character moved while getting in, held input and all";

  world.seconds(1.0);
  EXPECT_FALSE(player->activeInHierarchy()) << "the on-foot character is still in play";
  EXPECT_EQ(world.log().errorCount(), 0);
}

// Level 1's zone is on the car's right, 7's and 10's on its left; 7 goes on to its cut scene.
INSTANTIATE_TEST_SUITE_P(Levels, GettingIn, ::testing::Values(1, 7, 10));

}  // namespace
