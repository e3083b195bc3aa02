// Tuning of the player's car: chassis, wheels, suspension, engine, brakes and steering.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb {

struct VehicleDesc {
  glm::vec3 position{0.0f};  // centre of the chassis box
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t userId = 0;
  std::uint32_t layer = 1;
  std::uint32_t mask = ~0u;

  glm::vec3 halfExtents{0.9f, 0.6f, 2.1f};
  float mass = 1200.0f;
  glm::vec3 centerOfMass{0.0f, -0.45f, 0.0f};  // relative to the box centre; low keeps it upright

  float wheelRadius = 0.38f;
  float wheelWidth = 0.25f;
  float halfTrack = 0.8f;  // wheel centres from the middle, sideways
  float frontAxle = 1.4f;  // along +Z from the box centre
  float rearAxle = -1.4f;
  float wheelMountHeight = -0.3f;  // suspension top, relative to the box centre
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 20.0f;  // per unit of chassis mass, as Bullet counts it
  float dampingCompression = 2.5f;
  float dampingRelaxation = 3.5f;
  float maxSuspensionTravel = 0.25f;
  float frictionSlip = 2.5f;   // tyre grip; high so the car does not drift
  float rollInfluence = 0.1f;  // < 1 damps body roll from cornering forces

  float engineForce = 6000.0f;  // newtons, shared by the rear wheels
  float reverseForce = 3500.0f;
  float brakeForce = 12000.0f;      // newtons over all wheels
  float coastForce = 2400.0f;       // rolling resistance and engine braking with no input
  float handBrakeForce = 15000.0f;  // newtons on the rear wheels
  float topSpeed = 20.0f;           // m/s forward
  float reverseTopSpeed = 6.0f;
  float stopSpeed = 0.3f;  // below this, braking turns into reversing
  // Parking pace: a pedal held lightly (under kLightPedal) drives the car up to this speed and
  // no faster, so the last metres can be crept.
  float creepSpeed = 1.4f;
  float holdSpeed = 0.15f;  // with no pedal, below this the brakes hold the car still

  float maxSteerAngle = 0.5f;   // radians at walking pace; a turning circle of ~5.5 m
  float steerFadeSpeed = 8.0f;  // m/s at which the angle has fallen to half
  // Seconds the wheels take from straight to full lock: standing, and at steerFadeSpeed and
  // above (between the two it blends). Letting go brings them back in centreTime.
  float steerTimeStill = 0.3f;
  float steerTimeMoving = 0.5f;
  float steerCentreTime = 0.35f;

  static constexpr float kLightPedal = 0.5f;
};

// Radians a second the front wheels turn at, going towards lock (or back to straight when
// `centring`) at a forward or backward speed of `speed` m/s.
float steerRate(const VehicleDesc& car, float speed, bool centring);

}  // namespace kb
