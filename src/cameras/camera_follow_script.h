// A chase camera that trails its target after every per-frame update and looks a little above it.
//
// With a bay to watch (`parkingBay`), it is also the parking view: when the car is slow and near
// the bay the camera rises and comes in to look down at the car and the bay together, easing over
// `parkingBlendTime`, and eases back when the car drives off or speeds up.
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

  Ref<GameObject> parkingBay;
  float parkingSpeed = 2.5f;   // m/s: slower than this near the bay
  float parkingRange = 14.0f;  // m from the bay's middle
  float parkingDistance = 3.5f;
  float parkingHeight = 10.0f;
  float parkingBlendTime = 1.0f;  // seconds to rise or come back down

  void onStart() override;
  void onEnable() override { chasing_ = false; }
  void lateUpdate() override;

  // 0 behind the car, 1 fully in the parking view.
  float parkingShare() const { return parking_; }

 private:
  bool wantsParkingView() const;

  float parking_ = 0.0f;
  // The chase's own damped yaw and height: where the camera stands may differ (pulled in, over
  // the roof, the parking view) without feeding back into the chase.
  bool chasing_ = false;
  float chaseYaw_ = 0.0f, chaseHeight_ = 0.0f;
};

}  // namespace kb
