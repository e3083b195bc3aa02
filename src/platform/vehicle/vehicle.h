// The player's car: a Bullet raycast vehicle on a dynamic chassis body of the physics world,
// driven by throttle, steering and hand brake. Its chassis raises contact events like any body.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/vehicle/vehicle_desc.h"

class btRaycastVehicle;

namespace kb {

class PhysicsWorld;

struct WheelPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // chassis, then steering about Y, then spin about X
  bool front = false;
  bool inContact = false;
};

// Must be destroyed before its world.
class Vehicle {
 public:
  Vehicle(PhysicsWorld& world, const VehicleDesc& desc);
  ~Vehicle();
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  // throttle and steer are clamped to -1..1; steer > 0 turns towards +X (right). Read at
  // every physics step until changed.
  void setInput(float throttle, float steer, bool handBrake);

  float speed() const;            // signed forward speed, m/s
  float rpmLike() const;          // 0..1, for the engine sound
  Pose chassisTransform() const;  // of the box centre
  glm::vec3 forward() const;
  std::size_t wheelCount() const;
  WheelPose wheel(std::size_t index) const;
  int wheelsOnGround() const;
  // As of the last physics step: brakes applied by the driver, and driving or rolling backwards.
  bool braking() const { return braking_; }
  bool reversing() const { return reversing_; }
  // How far the front wheels are turned, as a share of full lock (-1..1, + to the right).
  float steering() const { return steerAngle_ / desc_.maxSteerAngle; }

  // Places the car at rest at a new pose (respawn, level start).
  void reset(const Pose& pose);

  BodyId body() const { return body_; }
  std::uint64_t userId() const { return desc_.userId; }
  const VehicleDesc& desc() const { return desc_; }

 private:
  class Raycaster;
  class DriveAction;

  void drive(float dt);  // called by DriveAction inside every step

  PhysicsWorld& world_;
  VehicleDesc desc_;
  BodyId body_ = BodyId::None;
  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::unique_ptr<DriveAction> action_;
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  bool handBrake_ = false;
  float steerAngle_ = 0.0f;
  bool braking_ = false;
  bool reversing_ = false;
};

}  // namespace kb
