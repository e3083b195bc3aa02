// Parking and the closed world in the real gameplay scene, headless: rolling through a bay at
// speed parks nothing, stopping inside its lines does, the space along a kerb can be reversed
// into on the keys; a car driven into a walking pedestrian
// fails the level every time; a car held at full throttle stays on the map in every level; a
// body that gets out anyway is put back.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "levelplay/check_triggers.h"
#include "levelplay/game_manager.h"
#include "levelplay/play_area.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/settings/settings.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle.h"
#include "player/parallel_parking.h"
#include "support/driving_level.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Level : DrivingLevel {
  bool bannerShown() { return gm->ParkedImg->activeInHierarchy(); }
};

// Level 1's bay lies at the kerb, x = 4.6, from z = 17.6 to 24.4, open ahead and behind.
TEST_F(Level, RollingThroughTheBayAtSpeedIsNotParking) {
  start(1);
  placeCar({4.6f, 0.9f, 12.0f}, 0.0f);
  float fastestInBay = 0.0f;
  bool bannerSeen = false;
  input().injectAxis("Vertical", 1.0f);
  for (int i = 0; i < 60 * 10 && carPos().z < 23.0f; ++i) {
    world.frames(1);
    if (carPos().z > 17.6f) fastestInBay = std::max(fastestInBay, car->speed());
    bannerSeen |= bannerShown();
  }
  input().injectAxis("Vertical", -1.0f);  // brake beyond the bay
  for (int i = 0; i < 60 * 5 && car->speed() > 0.2f; ++i) {
    world.frames(1);
    bannerSeen |= bannerShown();
  }
  input().clearAxis("Vertical");
  world.seconds(2.0);
  EXPECT_GT(fastestInBay, 3.0f) << "the car went through the bay faster than walking pace";
  EXPECT_GT(carPos().z, 22.3f) << "and came to rest with its rear past the lines";
  EXPECT_FALSE(bannerSeen || bannerShown());
  EXPECT_EQ(gm->phase(), LevelPhase::Playing);
  EXPECT_FALSE(gm->IsLastCutScene);
}

TEST_F(Level, StoppingInsideTheLinesParksAndCompletes) {
  start(1);
  placeCar({4.6f, 0.9f, 12.0f}, 0.0f);
  // Creep up, then brake so the whole car stands inside the lines.
  for (int i = 0; i < 60 * 20 && carPos().z < 20.0f; ++i) {
    input().injectAxis("Vertical", car->speed() < 2.0f ? 0.5f : 0.0f);
    world.frames(1);
  }
  EXPECT_FALSE(bannerShown()) << "moving inside the bay is not parked yet";
  input().injectAxis("Vertical", -1.0f);
  for (int i = 0; i < 60 * 3 && car->speed() > 0.05f; ++i) world.frames(1);
  input().clearAxis("Vertical");
  world.seconds(1.0);
  EXPECT_TRUE(bannerShown());
  EXPECT_EQ(gm->phase(), LevelPhase::Parking);
  world.seconds(1.5);
  EXPECT_EQ(gm->phase(), LevelPhase::Completed);
  world.seconds(5.1);
  EXPECT_TRUE(gm->Dialogs[1]->activeInHierarchy());
}

// The space along the kerb of the night street, taken on the keys alone: the wheel at full lock or
// straight, the pedal down, off or braking, as a player on a keyboard drives, following the way
// the game's own driver backs in.
TEST_F(Level, TheSpaceAlongTheKerbCanBeTakenOnTheKeys) {
  start(6);
  GameObject* space = nullptr;
  for (auto& p : content->findPath("AutoRoute/Drive")->children())
    if (p->name[0] == 'P') space = p.get();
  ASSERT_NE(space, nullptr);
  placeCar({-3.0f, 0.9f, 12.0f}, 0.0f);  // in the lane, short of the space
  auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
  ParallelParking park(flat(space->transform().position()), flat(space->transform().forward()),
                       {-3.0f, 12.0f});
  const VehicleDesc& desc = car->vehicle()->desc();
  for (int i = 0; i < 60 * 60 && !bannerShown(); ++i) {
    const float speed = car->speed();
    const ParallelParking::Command c =
        park.update(desc, flat(carPos()), glm::normalize(flat(carObj->transform().forward())), speed);
    float pedal = 0.0f;
    if (c.hold)
      pedal = speed > 0.1f ? -1.0f : speed < -0.1f ? 1.0f : 0.0f;
    else
      pedal = c.speed - speed > 0.3f ? 1.0f : c.speed - speed < -0.3f ? -1.0f : 0.0f;
    input().injectAxis("Vertical", pedal);
    input().injectAxis("Horizontal", c.steer > 0.5f ? 1.0f : c.steer < -0.5f ? -1.0f : 0.0f);
    world.frames(1);
  }
  EXPECT_TRUE(bannerShown()) << "stopped at " << carPos().x << ", " << carPos().z;
  EXPECT_EQ(gm->HitCount, 0);
}

// The car waits on the road 20 m short of a crossing, then steers straight at the pedestrian
// crossing there and hits it at speed, wherever on the crossing the pedestrian is by then.
struct Strike {
  int level;
  double wait;  // seconds before the car sets off
};
class StrikingAPedestrian : public Level, public ::testing::WithParamInterface<Strike> {};

TEST_P(StrikingAPedestrian, FailsTheLevelEveryTime) {
  start(GetParam().level);
  GameObject* ped = content->findPath("Pedestrians/Pedestrian 0");
  GameObject* path = content->findPath("Pedestrians/Route 0");
  ASSERT_TRUE(ped && path);
  const glm::vec3 crossing =
      (path->child(0)->transform().position() + path->child(1)->transform().position()) * 0.5f;
  placeCar({crossing.x, 0.9f, crossing.z - 20.0f}, 0.0f);
  world.seconds(GetParam().wait);
  for (int i = 0; i < 60 * 15 && !gm->isGameOver; ++i) {
    const glm::vec3 to = ped->transform().position() - carPos();
    const glm::vec3 fwd = carObj->transform().forward();
    const float cross = fwd.z * to.x - fwd.x * to.z;
    input().injectAxis("Horizontal", glm::clamp(cross * 0.5f, -1.0f, 1.0f));
    input().injectAxis("Vertical", 1.0f);
    world.frames(1);
  }
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(gm->failReason(), FailReason::Pedestrian);
  EXPECT_TRUE(ped->getComponentInChildren<Animator>()->GetBool("IsDie"));
  EXPECT_LT(gm->HitCount, 3);
  world.frames(1);
  EXPECT_EQ(gm->FailReasonText->text, "You struck a pedestrian.");
}

// The crossing pedestrians of the night street, the promenade and downtown.
INSTANTIATE_TEST_SUITE_P(Crossings, StrikingAPedestrian,
                         ::testing::Values(Strike{6, 0.0}, Strike{6, 4.0}, Strike{8, 0.0},
                                           Strike{8, 6.0}, Strike{9, 0.0}, Strike{9, 3.0}));

class FullThrottle : public Level, public ::testing::WithParamInterface<int> {};

// Three minutes flat out from where the car waits, hits not counted: walls and buildings keep
// the car inside, without the play area having to put it back.
TEST_P(FullThrottle, ForThreeMinutesStaysOnTheMap) {
  start(GetParam());
  carObj->getComponent<CheckTriggers>()->setEnabled(false);
  auto* area = content->findChild("PlayArea")->getComponent<PlayArea>();
  ASSERT_NE(area, nullptr);
  input().injectAxis("Vertical", 1.0f);
  for (int s = 0; s < 180; ++s) {
    world.seconds(1.0);
    const glm::vec3 p = carPos();
    ASSERT_TRUE(area->contains(p)) << "second " << s << " at " << p.x << ", " << p.y << ", " << p.z;
    ASSERT_GT(p.y, -0.5f) << "second " << s;
  }
  EXPECT_EQ(world.log().count("left the playable area"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FullThrottle, ::testing::Range(1, 11));

TEST_F(Level, ABodyOutsideThePlayAreaIsPutBackWithOneLine) {
  start(3);
  world.seconds(1.0);
  const glm::vec3 was = carPos();
  placeCar({-40.0f, -20.0f, 0.0f}, 0.0f);  // under the harbour's water, off the map
  world.frames(2);
  EXPECT_LT(glm::distance(carPos(), was), 1.5f);
  EXPECT_EQ(world.log().count("PlayArea: Car left the playable area"), 1);
  world.seconds(2.0);
  EXPECT_GT(carPos().y, 0.0f) << "back on the quay, and it stays there";
  EXPECT_EQ(world.log().count("left the playable area"), 1);
  EXPECT_EQ(gm->phase(), LevelPhase::Playing);
}

TEST(OnFoot, ACharacterOffTheMapIsPutBackToo) {
  World world;
  settingsOf(world.engine()).setInt("Level_Number", 5);
  ASSERT_TRUE(world.loadScene("GamePlay"));
  world.frames(2);
  gameManager* gm = gameManager::instance(world.engine()).get();
  GameObject* player = gm->AllLevelsData[4].Levels->findPath("Missions/OnFoot/Player");
  ASSERT_NE(player, nullptr);
  world.seconds(1.0);
  const glm::vec3 was = player->transform().position();
  player->transform().setPosition({0.0f, -30.0f, 0.0f});
  world.frames(2);
  EXPECT_LT(glm::distance(player->transform().position(), was), 1.0f);
  EXPECT_EQ(world.log().count("PlayArea: Player left the playable area"), 1);
  world.seconds(1.0);
  EXPECT_GT(player->transform().position().y, -0.5f);
}

}  // namespace
