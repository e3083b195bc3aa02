/*
 * Moves the camera each late update to a damped place behind the target, then lets the occlusion
 * test adjust it. The damping starts from the camera's own transform, so an adjusted position also
 * changes where the next frame's blend begins.
 */
#include "cameras/smooth_follow_camera.h"

#include "cameras/follow_math.h"
#include "cameras/occlusion.h"
#include "platform/core/type_builder.h"

namespace kb {

void SmoothFollowCamera::lateUpdate() {
  if (!target) return;
  const Transform& t = target->transform();
  const glm::vec3 pos = chasePosition(
      transform(), t, {distance, height, rotationDamping, heightDamping}, time().deltaTime);
  const glm::vec3 focus = t.position() + glm::vec3(0.0f, 1.2f, 0.0f);
  // Set before the lookAt, which must aim from the final position.
  transform().setPosition(
      unoccludedPosition(engine(), target.get(), focus, pos, keepOutOf(target.get())));
  transform().lookAt(t.position());
}

KB_COMPONENT(SmoothFollowCamera) {
  t.field("target", &SmoothFollowCamera::target)
      .field("distance", &SmoothFollowCamera::distance)
      .field("height", &SmoothFollowCamera::height)
      .field("heightDamping", &SmoothFollowCamera::heightDamping)
      .field("rotationDamping", &SmoothFollowCamera::rotationDamping);
}

}  // namespace kb
