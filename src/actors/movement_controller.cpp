/*
 * Takes the position at creation as a centre and each frame sets the position to that centre plus
 * one sine shared by the enabled axes.
 */
#include "actors/movement_controller.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace kb {

void MovementController::onCreate() {
  tr = &transform();
  initialOffsets = tr->position();
  counter = 0.0f;
}

void MovementController::update() {
  // Adding up steps, instead of multiplying total time by speed, keeps the motion from jumping
  // when speed changes.
  counter += time().deltaTime * speed;
  const float s = std::sin(counter);
  const glm::vec3 offset(moveX ? amplitude.x * s : 0.0f, moveY ? amplitude.y * s : 0.0f,
                         moveZ ? amplitude.z * s : 0.0f);
  tr->setPosition(initialOffsets + offset);
}

KB_COMPONENT(MovementController) {
  t.field("moveX", &MovementController::moveX)
      .field("moveY", &MovementController::moveY)
      .field("moveZ", &MovementController::moveZ)
      .field("speed", &MovementController::speed)
      .field("amplitude", &MovementController::amplitude);
}

}  // namespace kb
