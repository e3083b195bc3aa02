// On the on-screen steering wheel: while the player is not turning it by touch, it shows how far
// the car's front wheels are turned, so keys and a game pad turn it too.
#pragma once
#include "platform/core/component.h"

namespace kb {

class WheelFollowsCar : public Component {
 public:
  void update() override;
};

}  // namespace kb
