// On the HUD: when the current objective (the car to walk to, then the bay, or a completion zone)
// is off the screen, an arrow on a ring round the middle of the screen points the way to it,
// with the distance in metres. Hidden while the objective is in view.
#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kb {

class ObjectiveArrow : public Component {
 public:
  Ref<GameObject> arrow;  // an object with a UiRect and an Image that points up at rotation 0
  Ref<Text> distanceText;
  float ringRadius = 230.0f;  // interface units from the middle of the screen

  void update() override;

  // Where a world point lies for a camera at `eye` looking along `forward` with `up`: screen
  // coordinates -1..1 across (+ right) and up (+ up), and whether it is in front of the camera.
  struct OnScreen {
    glm::vec2 at{0.0f};
    bool ahead = false;
    bool visible() const { return ahead && std::abs(at.x) <= 1.0f && std::abs(at.y) <= 1.0f; }
  };
  static OnScreen project(glm::vec3 point, glm::vec3 eye, glm::vec3 forward, glm::vec3 up,
                          float fovDegrees, float aspect);

  // The objective being pointed at, if any (for tests).
  const GameObject* objective() const { return objective_.get(); }

 private:
  Ref<GameObject> objective_;
};

}  // namespace kb
