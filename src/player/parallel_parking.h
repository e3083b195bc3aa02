// How the game's own driver reverses into a space along the kerb, the way a driver is taught to:
// stop beside the space with the rear axle far enough ahead, back up on full lock towards the
// kerb until the remaining sideways distance is what full opposite lock takes away, then on
// full opposite lock until straight, and last move straight along the space to its middle.
//
// Everything is worked out from the car's own wheelbase and steering lock, so every car parks
// the same way; positions are on the ground plane (x, z).
#pragma once
#include <glm/glm.hpp>

namespace kb {

struct VehicleDesc;

class ParallelParking {
 public:
  enum class Step { Approach, TowardsKerb, Straighten, Centre, Done };

  // The space: its centre and the heading the parked car has (unit). `lane`: a point of the
  // lane the car arrives along, beside the space.
  ParallelParking(glm::vec2 centre, glm::vec2 heading, glm::vec2 lane);

  struct Command {
    float speed = 0.0f;  // wanted signed speed, m/s (negative: reversing)
    float steer = 0.0f;  // -1..1, + turns the wheels right
    bool hold = false;   // stand on the brakes: the car must stop before the next step
  };
  // One control step from where the car stands: its centre, unit forward and signed speed.
  Command update(const VehicleDesc& car, glm::vec2 position, glm::vec2 forward, float speed);
  Step step() const { return step_; }
  // Where the car's centre stops beside the space before it backs in.
  glm::vec2 start(const VehicleDesc& car) const;

  static constexpr float kSpeed = 1.2f;  // m/s throughout

 private:
  static float lock(const VehicleDesc& car);    // the wheels' full lock at kSpeed, radians
  static float radius(const VehicleDesc& car);  // of the rear axle's path at full lock
  // How far the rear axle still is from where it stands when the car is parked, across the way.
  float sideways(const VehicleDesc& car, glm::vec2 axle) const;
  void next(Step s);

  glm::vec2 centre_, heading_;
  glm::vec2 out_;      // unit, from the space towards the lane
  float offset_;       // how far the lane lies from the space's middle line
  float kerbSide_;     // +1: the space is on the car's right
  Step step_ = Step::Approach;
  bool stopped_ = false;  // the car has come to rest since the last step began
};

}  // namespace kb
