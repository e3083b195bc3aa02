// A chase camera that trails its target after every per-frame update and looks a little above it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class CameraFollowScript : public Component {
 public:
  Ref<GameObject> target;
  float distance = 10.0f;
  float height = 5.0f;
  float rotationDamping = 0.0f;
  float heightDamping = 0.0f;
  float changeAngle = 0.0f;  // height of the look-at point above the target, in units
  bool findBikeTarget = false;
  Ref<GameObject> bikeObject;  // a scene setting, so that findBikeTarget can be used

  void onStart() override;
  void lateUpdate() override;
};

}  // namespace kb
