#include "cameras/camera_follow_script.h"

#include <algorithm>
#include <cmath>

#include "cameras/follow_math.h"
#include "cameras/occlusion.h"
#include "platform/core/type_builder.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

void CameraFollowScript::onStart() {
  if (findBikeTarget && bikeObject) target = bikeObject;
}

bool CameraFollowScript::wantsParkingView() const {
  const GameObject* bay = parkingBay.get();
  const CarController* car = target ? target->getComponent<CarController>() : nullptr;
  if (!bay || !bay->activeInHierarchy() || !car) return false;
  const glm::vec3 d = bay->transform().position() - target->transform().position();
  return std::abs(car->speed()) < parkingSpeed && glm::length(glm::vec2(d.x, d.z)) < parkingRange;
}

void CameraFollowScript::lateUpdate() {
  if (!target) return;
  const float step = parkingBlendTime > 0.0f ? time().deltaTime / parkingBlendTime : 1.0f;
  parking_ = std::clamp(parking_ + (wantsParkingView() ? step : -step), 0.0f, 1.0f);
  const float s = parking_ * parking_ * (3.0f - 2.0f * parking_);  // eased at both ends

  const Transform& t = target->transform();
  const ChaseSettings chase{blendLinear(distance, parkingDistance, s),
                            blendLinear(height, parkingHeight, s), rotationDamping,
                            blendLinear(heightDamping, 4.0f, s)};
  const glm::vec3 pos = chasePosition(transform(), t, chase, time().deltaTime);
  // Watch from above the target's middle, so its own roof does not count as in the way.
  const glm::vec3 focus = t.position() + glm::vec3(0.0f, 1.2f, 0.0f);
  transform().setPosition(
      unoccludedPosition(engine(), target.get(), focus, pos, keepOutOf(target.get())));
  glm::vec3 look = t.position() + glm::vec3(0.0f, changeAngle, 0.0f);
  if (const GameObject* bay = parkingBay.get(); bay && s > 0.0f)
    look = glm::mix(look, (t.position() + bay->transform().position()) * 0.5f, s);
  transform().lookAt(look);
}

KB_COMPONENT(CameraFollowScript) {
  t.field("target", &CameraFollowScript::target)
      .field("distance", &CameraFollowScript::distance)
      .field("height", &CameraFollowScript::height)
      .field("rotationDamping", &CameraFollowScript::rotationDamping)
      .field("heightDamping", &CameraFollowScript::heightDamping)
      .field("changeAngle", &CameraFollowScript::changeAngle)
      .field("findBikeTarget", &CameraFollowScript::findBikeTarget)
      .field("bikeObject", &CameraFollowScript::bikeObject)
      .field("parkingBay", &CameraFollowScript::parkingBay)
      .field("parkingSpeed", &CameraFollowScript::parkingSpeed)
      .field("parkingRange", &CameraFollowScript::parkingRange)
      .field("parkingDistance", &CameraFollowScript::parkingDistance)
      .field("parkingHeight", &CameraFollowScript::parkingHeight)
      .field("parkingBlendTime", &CameraFollowScript::parkingBlendTime);
}

}  // namespace kb
