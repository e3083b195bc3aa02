// A chase camera that trails its target after the frame's updates (as every follow camera does,
// so it sees where the target ended up this frame) and looks at its origin.
#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class SmoothFollowCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 15.0f;
  float height = 5.0f;
  float heightDamping = 3.0f;
  float rotationDamping = 3.0f;

  void lateUpdate() override;
};

}  // namespace kb
