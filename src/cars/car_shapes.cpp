#include "cars/car_shape.h"

namespace kb {

namespace {

// name, length, width, wheel radius, mass, sill, bonnet/belt/boot tops, cabin rear/front, roof,
// rakes, open bed, panel sides, spoiler, paint, trim.
constexpr CarShape kShapes[] = {
    {"Hatchback", 3.8f, 1.70f, 0.32f, 1050.0f, 0.30f, 0.82f, 0.92f, 0.92f, -1.80f, 0.55f, 1.48f,
     0.55f, 0.15f, false, false, false, 0xD8412F, 0x2A2D33},
    {"Saloon", 4.5f, 1.80f, 0.34f, 1300.0f, 0.30f, 0.84f, 0.92f, 0.90f, -1.25f, 0.85f, 1.45f, 0.55f,
     0.45f, false, false, false, 0x3A86D4, 0x2A2D33},
    {"Pick-up", 4.8f, 1.90f, 0.42f, 1700.0f, 0.45f, 1.12f, 1.18f, 1.15f, -0.45f, 0.85f, 1.85f,
     0.45f, 0.05f, true, false, false, 0xF08A24, 0x33363C},
    {"Sports car", 4.3f, 1.90f, 0.34f, 1150.0f, 0.20f, 0.60f, 0.68f, 0.72f, -1.30f, 0.45f, 1.08f,
     0.62f, 0.60f, false, false, true, 0xF5D33D, 0x1E1F22},
    {"Van", 4.8f, 1.94f, 0.36f, 1800.0f, 0.34f, 1.02f, 1.06f, 1.06f, -2.35f, 1.25f, 2.15f, 0.70f,
     0.02f, false, true, false, 0xEDEDED, 0x3C4047},
};

}  // namespace

int carShapeCount() {
  return static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));
}

const CarShape& carShape(int index) {
  return index >= 0 && index < carShapeCount() ? kShapes[index] : kShapes[0];
}

float groundBelowChassis(float wheelRadius) {
  // Mount 0.3 below the centre, rest length 0.3, sag g / (4 wheels x stiffness 20) = 0.12.
  constexpr float kWheelCentre = -0.3f - 0.3f + 9.81f / 80.0f;
  return kWheelCentre - wheelRadius;
}

}  // namespace kb
