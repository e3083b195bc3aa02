#include "cameras/smooth_follow_camera.h"

#include "cameras/follow_math.h"
#include "platform/core/type_builder.h"

namespace kb {

void SmoothFollowCamera::update() {
  if (!target) return;
  const Transform& t = target->transform();
  transform().setPosition(chasePosition(
      transform(), t, {distance, height, rotationDamping, heightDamping}, time().deltaTime));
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
