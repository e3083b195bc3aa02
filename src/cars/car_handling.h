// How each car model behaves at parking pace: the speed it creeps at with the pedal held lightly,
// and three figures measured on flat ground with the showroom's ratings of the level's cars
// (tests/cars/car_handling_test.cpp measures them again, so change them with the tuning).
#pragma once

namespace kb {

struct CarHandling {
  float creepSpeed;     // m/s, the pedal held lightly
  float stopFrom10;     // metres from 10 km/h to rest, the brake pedal down
  float turningCircle;  // metres across the circle the car's middle drives on full lock
  float creepMeasured;  // km/h the car settles at when creeping
};

// The handling of a model index (index 0 for one that names no car).
const CarHandling& carHandling(int index);

}  // namespace kb
