#include "player/parallel_parking.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/vehicle_desc.h"

namespace kb {

namespace {

// + when b lies to the right of a (x east, z north, seen from above).
float cross(glm::vec2 a, glm::vec2 b) {
  return a.y * b.x - a.x * b.y;
}

// Signed angle from a to b, radians, + to the right.
float angleFrom(glm::vec2 a, glm::vec2 b) {
  return std::atan2(cross(a, b), glm::dot(a, b));
}

constexpr float kMaxSwing = 1.05f;   // radians: never turn further than this from the kerb
constexpr float kStraight = 0.035f;  // radians: as good as straight
constexpr float kEarly = 1.15f;      // how much sooner than just in time the car turns back
constexpr float kTooFar = 1.0f;      // metres the car may back beyond where it aims
// The car backs in to a little behind the space's middle, which keeps the front of a long car
// clear of the car in front as it swings in, and then draws forward to the middle.
constexpr float kDeep = 0.6f;
constexpr float kOnPlace = 0.15f;  // metres along the way that count as there
constexpr float kStill = 0.05f;    // m/s
constexpr float kLaneLookAhead = 4.0f;

}  // namespace

ParallelParking::ParallelParking(glm::vec2 centre, glm::vec2 heading, glm::vec2 lane)
    : centre_(centre), heading_(glm::normalize(heading)) {
  const glm::vec2 right(heading_.y, -heading_.x);
  const float across = glm::dot(lane - centre_, right);
  kerbSide_ = across < 0.0f ? 1.0f : -1.0f;  // the lane is left of the space: it is on the right
  out_ = right * (across < 0.0f ? -1.0f : 1.0f);
  offset_ = std::abs(across);
}

float ParallelParking::lock(const VehicleDesc& car) {
  const float fade = kSpeed / car.steerFadeSpeed;
  return car.maxSteerAngle / (1.0f + fade * fade);
}

float ParallelParking::radius(const VehicleDesc& car) {
  // A little wider than the geometry says: the tyres slip a little.
  return 1.05f * (car.frontAxle - car.rearAxle) / std::tan(lock(car));
}

float ParallelParking::sideways(const VehicleDesc& car, glm::vec2 axle) const {
  return glm::dot(axle - (centre_ + heading_ * car.rearAxle), out_);
}

glm::vec2 ParallelParking::start(const VehicleDesc& car) const {
  const float r = radius(car);
  const float swing = std::acos(std::clamp(1.0f - offset_ / (2.0f * r), -1.0f, 1.0f));
  const glm::vec2 finalAxle = centre_ + heading_ * (car.rearAxle - kDeep);
  const glm::vec2 startAxle = finalAxle + heading_ * (2.0f * r * std::sin(swing)) + out_ * offset_;
  return startAxle - heading_ * car.rearAxle;
}

void ParallelParking::next(Step s) {
  step_ = s;
  stopped_ = false;
}

ParallelParking::Command ParallelParking::update(const VehicleDesc& car, glm::vec2 position,
                                                 glm::vec2 forward, float speed) {
  Command c;
  const bool still = std::abs(speed) < kStill;
  // Moves straight along the way to `along` metres from the space's middle, then stops.
  auto moveTo = [&](glm::vec2 place, Step then, float steer) {
    const float remaining = glm::dot(place - position, heading_);
    if (std::abs(remaining) < kOnPlace || stopped_) {
      c.hold = true;
      stopped_ = stopped_ || still;
      if (stopped_ && still) next(then);
      return;
    }
    const float pace = std::clamp(0.3f + 0.6f * std::abs(remaining), 0.3f, 3.0f);
    c.speed = std::copysign(pace, remaining);
    c.steer = steer;
  };
  const glm::vec2 axle = position + forward * car.rearAxle;
  const float turned = angleFrom(heading_, forward);
  switch (step_) {
    case Step::Approach: {
      // Along the lane to the start, steering onto the lane's line a little way ahead.
      const glm::vec2 begin = start(car);
      const float behind = glm::dot(begin - position, heading_);
      const glm::vec2 aim =
          begin - heading_ * std::max(behind - kLaneLookAhead, 0.0f) + heading_ * 2.0f;
      const float steer =
          std::clamp(glm::degrees(angleFrom(forward, aim - position)) / 25.0f, -1.0f, 1.0f);
      moveTo(begin, Step::TowardsKerb, behind > 0.0f ? steer : 0.0f);
      break;
    }
    case Step::TowardsKerb: {
      // The rear goes the way the wheels are turned when backing up. The wheels take a moment
      // to go over to the other lock, in which the car still backs on at this angle.
      c.speed = -kSpeed;
      c.steer = kerbSide_;
      const float swing = std::abs(turned);
      // Turning back a little early leaves the next step some lock in hand to aim with.
      const float flipTime =
          lock(car) / steerRate(car, kSpeed, true) + lock(car) / steerRate(car, kSpeed, false);
      const float flip = kSpeed * flipTime * std::sin(swing);
      if (sideways(car, axle) <= kEarly * radius(car) * (1.0f - std::cos(swing)) + flip ||
          swing > kMaxSwing)
        next(Step::Straighten);
      break;
    }
    case Step::Straighten: {
      // The arc that meets the space's middle line as the car comes straight, as much of the
      // opposite lock as it takes (all of it when the car is late).
      c.speed = -kSpeed;
      const float swing = std::abs(turned);
      const float bend = 1.0f - std::cos(swing);
      const float left = std::max(sideways(car, axle), 0.01f);
      const float needed = bend > 1e-4f ? left / bend : 1e6f;  // radius
      const float wheel = std::atan((car.frontAxle - car.rearAxle) / std::max(needed, 0.01f));
      c.steer = -kerbSide_ * std::clamp(wheel / lock(car), 0.0f, 1.0f);
      // The nose swung away from the kerb while backing towards it; it comes back now. Backing
      // further than the space allows stops it too.
      const bool tooFar = glm::dot(position - centre_, heading_) < -(kDeep + kTooFar);
      if (turned * kerbSide_ >= -kStraight || tooFar || stopped_) {
        c = Command{};
        c.hold = true;
        stopped_ = stopped_ || still;
        if (stopped_ && still) next(Step::Centre);
      }
      break;
    }
    case Step::Centre:
      moveTo(centre_, Step::Done, 0.0f);
      break;
    case Step::Done:
      c.hold = true;
      break;
  }
  return c;
}

}  // namespace kb
