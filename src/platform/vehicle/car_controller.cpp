/*
 * Ties a scene object to a simulated Vehicle. Enabling builds the vehicle from the component's
 * fields and the object's placement; after that the simulation owns the pose. Fixed updates hand
 * it the input axes, and frame updates copy the chassis and wheel poses back onto the object and
 * its children. Vehicle keeps its own copy of the tuning, so a field changed while enabled has no
 * effect on driving until the component is enabled again.
 */
#include "platform/vehicle/car_controller.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"

namespace kb {

namespace {
// Indexed by wheel number, so the order must match the one in which Vehicle adds its wheels.
const char* kWheelNames[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
}

void CarController::onEnable() {
  system_ = &engine().service<PhysicsSystem>();
  userId_ = system_->nextUserId();
  VehicleDesc d = describe();
  d.userId = userId_;
  vehicle_ = std::make_unique<Vehicle>(system_->world(), d);
  system_->registerBody(userId_, *this);
}

VehicleDesc CarController::describe() const {
  VehicleDesc d;
  d.position = transform().position();
  d.rotation = transform().rotation();
  d.halfExtents = size * 0.5f;
  d.mass = mass;
  d.topSpeed = topSpeed;
  d.reverseTopSpeed = reverseSpeed;
  d.engineForce = engineForce;
  d.brakeForce = brakeForce;
  d.creepSpeed = creepSpeed;
  d.coastForce = 1.6f * mass;  // newtons: rolls on gently, metres rather than centimetres
  d.frictionSlip = grip;
  d.wheelRadius = wheelRadius;
  // Sets the wheels inside the body sides: 1.8 m wide with 0.25 m wheels gives 0.9 - 0.15 = 0.75
  // m.
  d.halfTrack = size.x * 0.5f - d.wheelWidth * 0.6f;
  d.frontAxle = size.z * 0.5f - 0.75f;
  d.rearAxle = -d.frontAxle;
  return d;
}

void CarController::onDisable() {
  // Unregistered first, because destroying the vehicle removes its body from the world.
  if (system_) system_->forgetBody(userId_);
  vehicle_.reset();
}

void CarController::onStart() {
  onStarted.invoke();
}

glm::vec3 CarController::velocity() const {
  if (!vehicle_ || !system_) return glm::vec3(0.0f);
  return system_->world().getLinearVelocity(vehicle_->body());
}

void CarController::fixedUpdate() {
  if (!vehicle_) return;
  auto& input = engine().service<Input>();
  vehicle_->setInput(input.getAxis(throttleAxis), input.getAxis(steerAxis),
                     input.getButton(handBrakeButton));
}

void CarController::update() {
  syncTransform();
  // Standing with no throttle the level is 0.15, giving a volume of about 0.22; full level gives
  // 0.6.
  if (AudioSource* hum = engineSound.get()) hum->setVolume(0.15f + 0.45f * engineLevel());
}

void CarController::syncTransform() {
  if (!vehicle_) return;
  const Pose p = vehicle_->chassisTransform();
  transform().setPosition(p.position);
  transform().setRotation(p.rotation);
  for (std::size_t i = 0; i < vehicle_->wheelCount() && i < 4; ++i) {
    if (GameObject* w = gameObject().findChild(kWheelNames[i])) {
      const WheelPose wp = vehicle_->wheel(i);
      w->transform().setPosition(wp.position);
      w->transform().setRotation(wp.rotation);
    }
  }
}

void CarController::resetToTransform() {
  // Move the object first and call this before the next update(), which would overwrite the new
  // placement with the simulated one.
  if (vehicle_) vehicle_->reset({transform().position(), transform().rotation()});
}

KB_COMPONENT(CarController) {
  t.movingBody()
      .field("onStarted", &CarController::onStarted)
      .field("engineSound", &CarController::engineSound)
      .field("topSpeed", &CarController::topSpeed)
      .field("reverseSpeed", &CarController::reverseSpeed)
      .field("mass", &CarController::mass, fieldcheck::positive())
      .field("size", &CarController::size, fieldcheck::length())
      .field("engineForce", &CarController::engineForce)
      .field("grip", &CarController::grip)
      .field("brakeForce", &CarController::brakeForce)
      .field("creepSpeed", &CarController::creepSpeed)
      .field("wheelRadius", &CarController::wheelRadius)
      .field("throttleAxis", &CarController::throttleAxis)
      .field("steerAxis", &CarController::steerAxis)
      .field("handBrakeButton", &CarController::handBrakeButton);
}

}  // namespace kb
