// The player's car as a component: a raycast vehicle in the scene's physics world, driven by the
// named axes ("Vertical" throttle and brake, "Horizontal" steering) and the "HandBrake" button,
// so keys, a game pad and the on-screen pedals all drive it. The game tests for this component
// on an object; the scene binds `onStarted` (raised on the car's first active frame) to what
// shows the driving controls, e.g. {"target": "carHud", "operation": "SetActive", "argument":
// true}.
#pragma once
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/signal.h"
#include "platform/vehicle/vehicle.h"

namespace kb {

class PhysicsSystem;

class CarController : public Component {
 public:
  Signal onStarted;
  Ref<AudioSource> engineSound;  // its volume follows the engine: quiet at idle, loud at full revs
  float topSpeed = 14.0f;        // m/s: a town car, not a racer
  float reverseSpeed = 5.0f;
  float mass = 1200.0f;
  glm::vec3 size{1.8f, 1.2f, 4.2f};  // chassis box; the object's origin is its centre
  float engineForce = 6000.0f;       // newtons at full throttle
  float brakeForce = 12000.0f;       // newtons with the brake pedal down
  float creepSpeed = 1.4f;           // m/s with the pedal lightly held
  float grip = 2.5f;                 // tyre friction slip; lower slides sooner
  float wheelRadius = 0.38f;
  std::string throttleAxis = "Vertical";
  std::string steerAxis = "Horizontal";
  std::string handBrakeButton = "HandBrake";

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void fixedUpdate() override;
  void update() override;

  float speed() const { return vehicle_ ? vehicle_->speed() : 0.0f; }
  // The chassis's velocity in the world, m/s (zero before the car is in the world).
  glm::vec3 velocity() const;
  float engineLevel() const { return vehicle_ ? vehicle_->rpmLike() : 0.0f; }
  Vehicle* vehicle() const { return vehicle_.get(); }
  // The tuning the car is built with from the fields above, placed at the object.
  VehicleDesc describe() const;
  // Places the car at rest at the object's current placement.
  void resetToTransform();

 private:
  void syncTransform();

  PhysicsSystem* system_ = nullptr;
  std::unique_ptr<Vehicle> vehicle_;
  std::uint64_t userId_ = 0;
};

}  // namespace kb
