/*
 * Places the camera each frame in three steps: chasePosition gives the damped spot behind the
 * target, unoccludedPosition brings it in front of anything solid, and lookAt turns it from there.
 * The damping starts from the camera's own transform, so a position that was brought in is where
 * the next frame's height blend begins.
 */
#include "cameras/camera_follow_script.h"

#include "cameras/follow_math.h"
#include "cameras/occlusion.h"
#include "platform/core/type_builder.h"

namespace kb {

void CameraFollowScript::onStart() {
  // With the flag set but no bikeObject, the target set in the scene stays.
  if (findBikeTarget && bikeObject) target = bikeObject;
}

void CameraFollowScript::lateUpdate() {
  if (!target) return;
  const Transform& t = target->transform();
  const glm::vec3 pos = chasePosition(
      transform(), t, {distance, height, rotationDamping, heightDamping}, time().deltaTime);
  // Watch from above the target's middle, so its own roof does not count as in the way.
  const glm::vec3 focus = t.position() + glm::vec3(0.0f, 1.2f, 0.0f);
  transform().setPosition(unoccludedPosition(engine(), target.get(), focus, pos));
  transform().lookAt(t.position() + glm::vec3(0.0f, changeAngle, 0.0f));
}

KB_COMPONENT(CameraFollowScript) {
  t.field("target", &CameraFollowScript::target)
      .field("distance", &CameraFollowScript::distance)
      .field("height", &CameraFollowScript::height)
      .field("rotationDamping", &CameraFollowScript::rotationDamping)
      .field("heightDamping", &CameraFollowScript::heightDamping)
      .field("changeAngle", &CameraFollowScript::changeAngle)
      .field("findBikeTarget", &CameraFollowScript::findBikeTarget)
      .field("bikeObject", &CameraFollowScript::bikeObject);
}

}  // namespace kb
