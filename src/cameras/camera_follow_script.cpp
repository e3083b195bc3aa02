/*
 * Each late update works out two camera places, the damped chase behind the target and a high view
 * over the car and its bay, and mixes them by a share that moves a little every frame. The mixed
 * place then goes through the occlusion test, which may move it again. The camera turns to the
 * mixed look point last, from wherever that test put it.
 */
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
  // Height is left out of the distance, so a bay on a slightly different level still counts. The
  // speed is taken as absolute, so reversing into the bay qualifies too.
  const glm::vec3 d = bay->transform().position() - target->transform().position();
  return std::abs(car->speed()) < parkingSpeed && glm::length(glm::vec2(d.x, d.z)) < parkingRange;
}

void CameraFollowScript::lateUpdate() {
  if (!target) return;
  // At a blend time of 1 s, a 0.02 s frame moves the share by 0.02. A blend time of zero or less
  // gives a step of 1, which switches views in one frame and avoids the division.
  const float step = parkingBlendTime > 0.0f ? time().deltaTime / parkingBlendTime : 1.0f;
  parking_ = std::clamp(parking_ + (wantsParkingView() ? step : -step), 0.0f, 1.0f);
  const float s = parking_ * parking_ * (3.0f - 2.0f * parking_);  // eased at both ends

  const Transform& t = target->transform();
  // The first run after enabling starts the damping from where the camera stands, so the yaw and
  // height do not jump.
  if (!chasing_) {
    chaseYaw_ = transform().eulerAngles().y;
    chaseHeight_ = transform().position().y;
    chasing_ = true;
  }
  const glm::vec3 chase =
      chaseStep(chaseYaw_, chaseHeight_, t, {distance, height, rotationDamping, heightDamping},
                time().deltaTime);
  glm::vec3 pos = chase;
  glm::vec3 look = t.position() + glm::vec3(0.0f, changeAngle, 0.0f);
  if (const GameObject* bay = parkingBay.get(); bay && s > 0.0f) {
    // Over the middle of the car and the bay, a little behind the car's way, so the screen's up
    // stays the car's forward whichever side of the bay it is on.
    const glm::vec3 middle = (t.position() + bay->transform().position()) * 0.5f;
    // A car pointing straight up or down has no horizontal forward, and normalizing a zero vector
    // would give NaN, hence the fixed fallback.
    glm::vec3 back(-t.forward().x, 0.0f, -t.forward().z);
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 above = middle + back * parkingDistance + glm::vec3(0.0f, parkingHeight, 0.0f);
    pos = glm::mix(chase, above, s);
    look = glm::mix(look, middle, s);
  }
  // Watch from above the target's middle, so its own roof does not count as in the way.
  const glm::vec3 focus = t.position() + glm::vec3(0.0f, 1.2f, 0.0f);
  transform().setPosition(
      unoccludedPosition(engine(), target.get(), focus, pos, keepOutOf(target.get())));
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
