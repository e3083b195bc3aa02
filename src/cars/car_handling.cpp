#include "cars/car_handling.h"

#include "cars/car_shape.h"

namespace kb {

namespace {

// In the order of the car shapes: hatchback, saloon, pick-up, sports car, van.
constexpr CarHandling kHandling[] = {
    // creep m/s, then measured: stop from 10 km/h m, turning circle m, creep km/h
    {1.5f, 0.48f, 9.43f, 5.47f},  {1.4f, 0.44f, 12.06f, 5.07f}, {1.3f, 0.47f, 13.19f, 4.73f},
    {1.5f, 0.49f, 11.37f, 5.54f}, {1.2f, 0.45f, 13.12f, 4.40f},
};
static_assert(sizeof(kHandling) / sizeof(kHandling[0]) == 5, "one entry per car shape");

}  // namespace

const CarHandling& carHandling(int index) {
  return index >= 0 && index < carShapeCount() ? kHandling[index] : kHandling[0];
}

}  // namespace kb
