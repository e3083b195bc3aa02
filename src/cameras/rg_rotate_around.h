// An orbit camera: keeps its object on a sphere round a target, looking at it. Dragging with the
// mouse or one finger turns it round the target and up and down (pitch within limits); when no
// one drags, it may circle by itself. Drags come from the interface event stream and end a
// moment after the release, so a flick keeps turning for a tick.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace kb {

class RG_RotateAround : public Component {
 public:
  Ref<GameObject> target;
  float distance = 10.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  float rotationSpeed = 0.0f;

  float x = 0.0f;  // yaw, degrees, never wrapped
  float y = 0.0f;  // pitch, degrees
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // This camera's drag is under way (each orbit camera has its own).
  bool isDrag = false;
  float counter = 0.0f;
  glm::vec3 mouseUpPosition{0.0f};
  glm::vec3 mouseDownPosition{0.0f};
  float xMouseMoved = 0.0f;
  float yMouseMoved = 0.0f;

  static float ClampAngle(float angle, float min, float max);
  // The drag time-out tick, run by name on a repeating timer after a long release.
  void StartCounting();

  RG_RotateAround() { subscribeToInterfaceEvents(); }
  void onStart() override;
  void update() override;
  void onInterfaceEvent(InterfaceEvent& event) override;
  void lateUpdate() override;

 private:
  bool mobile() const;
  bool twoFingers() const;
  glm::vec3 pointerPosition() const;
  void place();
};

}  // namespace kb
