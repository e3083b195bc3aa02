// Sets an animator's gait parameters from how its object actually moves: "Walk" or "Run" by
// ground speed, "Jump" while rising and "Fall" while dropping in the air. Speeds are smoothed,
// since physics steps and frames do not line up one to one.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"

namespace kb {

class Animator;
class CharacterController;

class GaitParameters : public Component {
 public:
  float walkSpeed = 0.3f;   // at or above: walking
  float runSpeed = 3.0f;    // at or above: running
  float airSpeed = 1.5f;    // vertical speed that counts as airborne without a character mover
  float smoothing = 0.12f;  // seconds
  // Ground speeds at which the walk and run clips' feet keep pace with the ground; the
  // animator's clip speed follows the actual speed (0.5 to 2 times) so feet do not slide.
  float walkClipPace = 1.4f;
  float runClipPace = 3.4f;
  std::string walkParameter = "Walk";
  std::string runParameter = "Run";
  std::string jumpParameter = "Jump";
  std::string fallParameter = "Fall";

  glm::vec3 velocity() const { return velocity_; }

  void onStart() override;
  void lateUpdate() override;

 private:
  Animator* animator_ = nullptr;
  Ref<Component> animatorRef_, moverRef_;
  CharacterController* mover_ = nullptr;
  glm::vec3 last_{0.0f};
  glm::vec3 velocity_{0.0f};
  float airborneFor_ = 0.0f;
};

}  // namespace kb
