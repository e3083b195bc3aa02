// A real level started straight into its driving mission: the walk skipped, the car where it
// waits, for scenario tests that drive by hand.
#pragma once
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "levelplay/game_manager.h"
#include "platform/input/input.h"
#include "platform/vehicle/car_controller.h"
#include "support/level_start.h"
#include "support/world.h"

namespace kb::test {

struct DrivingLevel : ::testing::Test {
  World world;
  gameManager* gm = nullptr;
  GameObject* content = nullptr;
  GameObject* carObj = nullptr;
  CarController* car = nullptr;

  Input& input() { return world.engine().service<Input>(); }
  glm::vec3 carPos() { return carObj->transform().position(); }

  // Starts level n with the objective confirmed; the car mission runs, the car where it waits.
  void start(int n) {
    gm = startLevel(world, n);
    ASSERT_NE(gm, nullptr);
    content = gm->AllLevelsData[n - 1].Levels.get();
    content->findPath("Missions/OnFoot")->setActive(false);
    if (GameObject* cs = content->findPath("Missions/CutScene")) cs->setActive(false);
    content->findPath("Missions/Driving")->setActive(true);
    world.frames(1);
    carObj = content->findPath("Missions/Driving/Car");
    car = carObj->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
  }
  void placeCar(glm::vec3 at, float yawDegrees) {
    carObj->transform().setPosition(at);
    carObj->transform().setRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    car->resetToTransform();
    world.frames(5);
  }
};

}  // namespace kb::test
