// Bobs its object on a sine wave about where it was created (markers over a car-entry zone or a
// bay). It writes the absolute position every frame, so nothing else moves the object meanwhile.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace kb {

class MovementController : public Component {
 public:
  bool moveX = false;
  bool moveY = false;
  bool moveZ = false;
  float speed = 1.2f;              // phase rate, radians per second
  glm::vec3 amplitude{1.0f};       // peak displacement per axis
  Transform* tr = nullptr;         // own placement, set on creation
  float counter = 0.0f;            // phase, radians
  glm::vec3 initialOffsets{0.0f};  // the centre of the motion

  void onCreate() override;
  void update() override;
};

}  // namespace kb
