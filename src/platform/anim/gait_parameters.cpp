/*
 * Measures velocity from the object's change of position, smooths it, and turns it into four bools
 * and a clip speed on the animator. With distinct parameter names at most one bool is true, and
 * none while standing. It runs in lateUpdate, so the animator enters or leaves states in its next
 * update.
 */
#include "platform/anim/gait_parameters.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"

namespace kb {

void GaitParameters::onStart() {
  animator_ = gameObject().getComponent<Animator>();
  mover_ = gameObject().getComponent<CharacterController>();
  animatorRef_ = Ref<Component>(animator_);
  moverRef_ = Ref<Component>(mover_);
  // Without this, the first frame would measure a leap from the origin.
  last_ = transform().position();
}

void GaitParameters::lateUpdate() {
  if (animator_ && !animatorRef_) animator_ = nullptr;
  if (mover_ && !moverRef_) mover_ = nullptr;
  const float dt = time().deltaTime;
  // A frame without elapsed time returns before last_ changes, so any movement in it counts
  // towards the next measurement.
  if (!animator_ || dt <= 0.0f) return;
  const glm::vec3 now = transform().position();
  const glm::vec3 measured = (now - last_) / dt;
  last_ = now;
  // The exponential weight keeps smoothing independent of frame rate: at 0.12 smoothing, a frame
  // of 0.02 seconds closes about 15% of the gap.
  const float k = smoothing > 0.0f ? 1.0f - std::exp(-dt / smoothing) : 1.0f;
  velocity_ += (measured - velocity_) * k;

  const bool inAir = mover_ ? !mover_->isGrounded() : std::abs(velocity_.y) > airSpeed;
  // A single frame off the ground (a kerb, a step) is not a jump.
  airborneFor_ = inAir ? airborneFor_ + dt : 0.0f;
  // With frames of 0.03 seconds, the third in a row off the ground reaches 0.09 and counts.
  const bool airborne = airborneFor_ > 0.08f;
  const float ground = glm::length(glm::vec2(velocity_.x, velocity_.z));
  animator_->SetBool(jumpParameter, airborne && velocity_.y > 0.0f);
  animator_->SetBool(fallParameter, airborne && velocity_.y <= 0.0f);
  animator_->SetBool(runParameter, !airborne && ground >= runSpeed);
  animator_->SetBool(walkParameter, !airborne && ground >= walkSpeed && ground < runSpeed);
  const float pace = airborne || ground < walkSpeed ? 0.0f
                     : ground >= runSpeed           ? runClipPace
                                                    : walkClipPace;
  // Walking at 2.1 against a pace of 1.4 plays the clip at 1.5 times. Standing or airborne has no
  // pace, so the speed returns to 1.
  animator_->clipSpeed = pace > 0.0f ? std::clamp(ground / pace, 0.5f, 2.0f) : 1.0f;
}

KB_COMPONENT(GaitParameters) {
  t.field("walkSpeed", &GaitParameters::walkSpeed)
      .field("runSpeed", &GaitParameters::runSpeed)
      .field("airSpeed", &GaitParameters::airSpeed)
      .field("smoothing", &GaitParameters::smoothing)
      .field("walkClipPace", &GaitParameters::walkClipPace)
      .field("runClipPace", &GaitParameters::runClipPace)
      .field("walkParameter", &GaitParameters::walkParameter)
      .field("runParameter", &GaitParameters::runParameter)
      .field("jumpParameter", &GaitParameters::jumpParameter)
      .field("fallParameter", &GaitParameters::fallParameter);
}

}  // namespace kb
